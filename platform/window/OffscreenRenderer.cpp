/*
 * Builds a hidden SDL window, a GL context and a GlRenderer in that order, and wraps them as a
 * FrameRenderer. Each call that may touch GL first makes this context current, so several
 * renderers can live side by side. A static initialiser hands the factory to
 * registerOffscreenRenderer.
 */
#include "platform/window/OffscreenRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/window/GlContext.h"

namespace sl::window {

namespace {
class Offscreen : public FrameRenderer {
public:
    // Also cleans up after a creation that stopped halfway, hence the test on each member. The
    // renderer goes first, with its context current, because GL objects can only be freed in a
    // live, current context.
    ~Offscreen() override {
        if (context) SDL_GL_MakeCurrent(window, context);
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void draw(Scene& scene) override {
        SDL_GL_MakeCurrent(window, context);
        renderer->draw(scene);
    }
    bool screenshot(const std::string& path) override {
        SDL_GL_MakeCurrent(window, context);
        return renderer->screenshot(path);
    }
    long drawCalls() const override { return renderer->drawCalls(); }

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer;
};

// Exists for its side effect at static initialisation; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    registerOffscreenRenderer([](int w, int h) -> std::unique_ptr<FrameRenderer> {
        std::string error;
        auto r = makeOffscreenRenderer(w, h, error);
        if (!r) log::warning("no offscreen OpenGL (" + error + "): the run goes on without drawing");
        return r;
    });
    return true;
}();
}  // namespace

std::unique_ptr<FrameRenderer> makeOffscreenRenderer(int width, int height, std::string& error,
                                                     gl::RendererSettings settings) {
    auto r = std::make_unique<Offscreen>();
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Set only after success, so the destructor gives back exactly the one subsystem reference
    // taken here.
    r->videoStarted = true;
    requestGlContext();
    r->window = SDL_CreateWindow("sightline", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!r->window) {
        error = SDL_GetError();
        return nullptr;
    }
    r->context = createGlContext(r->window, error);
    if (!r->context) return nullptr;
    r->renderer = gl::GlRenderer::create(width, height, settings, error);
    if (!r->renderer) return nullptr;
    return r;
}

void finishFrame(FrameRenderer& offscreen) {
    if (auto* o = dynamic_cast<Offscreen*>(&offscreen)) {
        SDL_GL_MakeCurrent(o->window, o->context);
        glFinish();
    }
}

// The pointer stays owned by the offscreen renderer and dies with it.
gl::GlRenderer* glRendererOf(FrameRenderer& offscreen) {
    auto* o = dynamic_cast<Offscreen*>(&offscreen);
    return o ? o->renderer.get() : nullptr;
}

}  // namespace sl::window
