// Turns what the window's events did to the input in one frame into the
// headless-script step that does the same (docs/scripts.md), so a session
// played by a person with --record is a script that replays it.
//
// The recording window runs every frame through that step, from the input
// state before the events, not through the events themselves: what the game
// saw and what a replay will see are then the same by construction. A
// frame's changes that one step cannot hold (a click pressed and released
// between two frames, a key with a drag) wait for the next frames.
#pragma once

#include <deque>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace sl::app {

// The input of one frame as the events left it.
struct RawInput {
    bool held = false;          // the pointer (mouse button or first finger) is down
    bool pressed = false;       // it went down during the frame
    bool released = false;      // it went up during the frame
    Vec2 position{0};           // pixels from the bottom-left
    bool space = false, escape = false;  // went down during the frame
};

class InputRecorder {
public:
    // The step to run for this frame, given what the events did.
    nlohmann::json next(const RawInput& raw);

private:
    void queue(nlohmann::json step);
    std::deque<nlohmann::json> pending_;
    bool held_ = false;  // the pointer as the steps so far left it
    Vec2 at_{0};
};

}  // namespace sl::app
