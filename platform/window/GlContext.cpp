#include "platform/window/GlContext.h"

#include <epoxy/gl.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace sl::window {

void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds only: SDL unloads the OpenGL driver when video stops,
    // before LeakSanitizer looks at the memory the driver keeps for the life
    // of the process; the driver's allocations would then come from an
    // unknown module that no suppression can name. Pinned, they are traced
    // to the driver and suppressed (tests/lsan.supp) like any Mesa leak.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

void requestGlContext() {
    // Mesa's software rasteriser starts a thread per core by default; a
    // phone-sized frame split that finely costs more in hand-offs than it
    // saves. Each thread past one raises the uncapped frame rate and the CPU
    // the capped game takes (bench_level_render and the window's F3 figures
    // show both); one alone cannot hold the 40 fps cap on the heaviest
    // levels, two can. Read once, when the first context is made; a value set
    // by the user stays. GPU drivers ignore it.
    setenv("LP_NUM_THREADS", "2", 0);
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own frame buffer offscreen; the window asks
    // for a depth buffer itself (the renderer draws straight into it there).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

SDL_GLContext createGlContext(SDL_Window* window, std::string& error) {
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, ctx);
    keepDriverLoaded();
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
