// Sessions played by the autoplay bot (--autoplay, --soak), headless or in
// the window, and the record of their inputs.
//
// The bot's every input runs as a headless-script step through the same
// ScriptRunner a script uses, so the session's steps, written with the seed
// and preferences it started from (--record FILE), are a script that replays
// it frame for frame.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace sl::app {
class ScriptRunner;
}

namespace sl::app::autoplay {

// Boots the game from the options (data folder, seed, --level) and plays:
// one level (--autoplay) or every level number from the start one to the
// last (--soak). Prints the figures and the closing line; returns the exit
// status (0 won, 1 lost or failed, 3 no win within the time limit).
int play(Options& options, ScriptRunner& runner);

// The script header of a session that starts now: seed, preferences and
// save files as they are in the data folder.
nlohmann::ordered_json sessionHeader(const Options& options);

// Appends a step to a recorded script, merging runs of plain or
// joystick frames that a replay would run identically.
void appendStep(nlohmann::ordered_json& script, const nlohmann::json& step);
bool writeScript(const std::string& file, const nlohmann::ordered_json& script);

// Resident memory of this process in bytes (0 where it cannot be read),
// after the allocator has handed back what it could.
long residentBytes();
// Bytes the allocator has handed out and not had back (the heap in use).
long heapInUseBytes();

}  // namespace sl::app::autoplay
