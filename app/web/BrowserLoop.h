// The game in a browser page (the emscripten build): the window loop of the
// desktop build turned inside out, one step per browser frame.
//
// runBrowser opens the window on the page's canvas, loads the first scene and
// hands the frame loop to the browser (emscripten_set_main_loop_arg), then
// returns: the page keeps the program alive. With a frame-rate target (the
// game's 40 fps) frames run on a timer at that rate, otherwise on every
// animation frame. While the page is hidden nothing runs and the sound stops;
// a game in play is paused first, so it comes back paused.
//
// With --autoplay (the page's ?autoplay&level=N) the bot plays, one frame of
// its input per browser frame, and prints "sightline: autoplay won level N"
// once it took the level and pressed on to the next one.
#pragma once

#include "app/Options.h"

namespace sl::app {

// Returns 0 once the loop is handed over, 1 when the game could not start.
int runBrowser(Options options);

}  // namespace sl::app
