#include "platform/window/GlContext.h"

#include <epoxy/gl.h>

namespace sl::window {

void requestGlContext() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own frame buffer; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

SDL_GLContext createGlContext(SDL_Window* window, std::string& error) {
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, ctx);
    int version = epoxy_gl_version();
    bool ok = epoxy_is_desktop_gl() ? version >= 33 : version >= 30;
    if (!ok) {
        error = "the OpenGL driver offers version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + ", too old for the renderer";
        SDL_GL_DeleteContext(ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace sl::window
