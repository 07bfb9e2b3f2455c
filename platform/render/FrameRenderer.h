// What the application loop needs from a renderer: draw the scene once per
// frame and, on request, write the last frame to a PNG.
//
// The window build creates one on its GL context; headless runs ask the
// registered offscreen factory, which may return nullptr where no GL context
// can be made (the simulation then runs without drawing).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sl {

class Scene;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void draw(Scene& scene) = 0;
    // Writes the most recent frame; false when it could not.
    virtual bool screenshot(const std::string& pngPath) = 0;
    // Counters for tests and benchmarks.
    virtual long drawCalls() const { return 0; }
};

using OffscreenRendererFactory = std::function<std::unique_ptr<FrameRenderer>(int width, int height)>;
void registerOffscreenRenderer(OffscreenRendererFactory factory);
// nullptr (with a log line) when no offscreen renderer is registered or none can start.
std::unique_ptr<FrameRenderer> createOffscreenRenderer(int width, int height);

}  // namespace sl
