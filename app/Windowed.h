// The game in a window (SDL2 + OpenGL). Returns the process exit status.
#pragma once

#include "app/Options.h"

namespace sl::app {

int runWindowed(Options options);

}  // namespace sl::app
