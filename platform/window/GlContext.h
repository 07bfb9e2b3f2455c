// Creating the OpenGL context the renderer needs on an SDL window:
// OpenGL 3.3 core on desktops, OpenGL ES 3.0 on phones, with functions
// loaded through libepoxy (which resolves them on first call).
#pragma once

#include <string>

#include <SDL.h>

namespace sl::window {

// Sets the context attributes; call before creating the window.
void requestGlContext();
// Creates the context and makes it current; nullptr with `error` set when the
// driver cannot give the version we need.
SDL_GLContext createGlContext(SDL_Window* window, std::string& error);
// Sanitizer builds: keeps the OpenGL driver mapped until exit so leak reports
// name it (a no-op otherwise). createGlContext calls it.
void keepDriverLoaded();

}  // namespace sl::window
