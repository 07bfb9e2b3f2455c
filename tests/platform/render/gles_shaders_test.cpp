// The shaders must build unchanged (but for the version line) on phones'
// OpenGL ES 3.0. Mesa offers ES contexts offscreen, so check it here.
#include <gtest/gtest.h>

#include "platform/window/GlContext.h"

#include <SDL.h>

#include "platform/render/gl/GlShaders.h"

namespace sl {
namespace {

TEST(GlesShaders, BuildOnAnOpenGlEs30Context) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("gles", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
    }
    SDL_GL_MakeCurrent(window, context);
    window::keepDriverLoaded();
    EXPECT_TRUE(gl::isGles());
    gl::Programs programs;
    std::string error;
    EXPECT_TRUE(gl::buildPrograms(programs, error)) << error;
    gl::destroyPrograms(programs);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace sl
