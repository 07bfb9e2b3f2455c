/*
 * Holds one replaceable factory and asks it for an offscreen renderer.
 */
#include "platform/render/FrameRenderer.h"

#include "platform/core/Log.h"

namespace sl {

namespace {
OffscreenRendererFactory& factory() {
    // Built on first use, so registering during static initialisation works whatever the order of
    // source files.
    static OffscreenRendererFactory f;
    return f;
}
}  // namespace

void registerOffscreenRenderer(OffscreenRendererFactory f) { factory() = std::move(f); }

std::unique_ptr<FrameRenderer> createOffscreenRenderer(int width, int height) {
    if (!factory()) {
        log::warning("this build has no offscreen renderer; drawing is skipped");
        return nullptr;
    }
    return factory()(width, height);
}

}  // namespace sl
