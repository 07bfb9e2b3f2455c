// The headless runner: no window; runs a script and/or plain frames, writes
// the dump and a screenshot. Without --data it works in a fresh temporary data
// folder, so a test run never touches the player's saves.
#pragma once

#include <string>

#include "app/Options.h"

namespace sl::app {

// Returns the process exit status: 0 when the run reached its end.
int runHeadless(Options options);

// --max-minutes as frames of the fixed step, and as words for the message
// of a run it stops ("--max-minutes 20 of game time").
long maxFramesOf(const Options& options);
std::string maxMinutesText(const Options& options);

}  // namespace sl::app
