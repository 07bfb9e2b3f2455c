// The renderer for headless runs: SDL's offscreen video driver gives an EGL
// context with no display, and the GL renderer draws into its own frame
// buffer, read back for screenshots.
//
// Registered as the offscreen factory (registerOffscreenRenderer) when the
// program starts, so createOffscreenRenderer(w, h) finds it. Where no GL
// context can be made the factory says so in one log line and returns
// nullptr; the run then goes on without drawing.
#pragma once

#include <memory>

#include "platform/render/FrameRenderer.h"
#include "platform/render/gl/GlRenderer.h"

namespace sl::window {

// Also used directly by tests and benchmarks; nullptr when no GL is available
// (`error` says why).
std::unique_ptr<FrameRenderer> makeOffscreenRenderer(int width, int height, std::string& error,
                                                     gl::RendererSettings settings = {});
// The GL renderer inside one made by makeOffscreenRenderer (nullptr otherwise).
gl::GlRenderer* glRendererOf(FrameRenderer& offscreen);
// Waits until the GL has drawn everything asked of it so far (a software
// rasteriser may otherwise leave a frame's pixels for a later call), so a
// benchmark times whole frames. Nothing for other renderers.
void finishFrame(FrameRenderer& offscreen);

}  // namespace sl::window
