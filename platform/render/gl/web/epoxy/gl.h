// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose
// functions emscripten declares and links itself, so there is nothing to load.
// Only the two queries the renderer makes of libepoxy are answered here.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
// The context's version times ten, as libepoxy gives it: WebGL 2 is ES 3.0.
inline int epoxy_gl_version() { return 30; }
