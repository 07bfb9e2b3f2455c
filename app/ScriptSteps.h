// The script format's table: every step kind with the members it takes and
// their types, and the top-level keys. A script is checked whole against it
// before the first frame, so a wrong-typed member, an unknown step or a step
// with two kinds stops the run with its step number and member (exit status 2)
// instead of failing, or aborting, half way through. See docs/scripts.md.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl::app {

// The longest "seconds" or "max_seconds" a step may ask for (its frames fit a
// signed 64-bit count); "frames" go up to 2^63 - 1.
inline constexpr double kMaxScriptSeconds = 1e15;

enum class StepKind { Frames, Seconds, Pointer, Key, Tap, Place, Call, Set, Until, Dump, Screenshot };

struct CheckedScript {
    // Kind of each step, in order (the steps themselves stay in the JSON).
    std::vector<StepKind> kinds;
    bool takesScreenshots = false;
};

// False with a one-line `error` ("step 3 (until): \"max_seconds\" must be a
// number, not \"ten\"") when the script does not follow the table.
bool checkScript(const nlohmann::json& script, CheckedScript& out, std::string& error);

const char* stepKindName(StepKind kind);

}  // namespace sl::app
