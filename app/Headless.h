// The headless runner: no window; runs a script and/or plain frames, writes
// the dump and a screenshot. Without --data it works in a fresh temporary data
// folder, so a test run never touches the player's saves.
#pragma once

#include "app/Options.h"

namespace sl::app {

// Returns the process exit status: 0 when the run reached its end.
int runHeadless(Options options);

}  // namespace sl::app
