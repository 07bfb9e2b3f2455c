/*
 * Compares a frame's raw input with the pointer state left by earlier steps, queues the steps that
 * bridge the gap, and hands out one step per call.
 */
#include "app/InputRecorder.h"

namespace sl::app {

using nlohmann::json;

namespace {
json at(Vec2 p) { return json::array({p.x, p.y}); }
}  // namespace

void InputRecorder::queue(json step) {
    // A drag that outruns the frames: only its latest position matters.
    if (!pending_.empty() && step.contains("pointer") && step["pointer"] == "down" && held_ &&
        pending_.back().contains("pointer") && pending_.back()["pointer"] == "down" && pending_.back().value("move", false)) {
        // With queued steps still waiting, a drag through (10, 10) and (20, 20) collapses into one
        // move to (20, 20).
        pending_.back()["at"] = step["at"];
        return;
    }
    pending_.push_back(std::move(step));
}

json InputRecorder::next(const RawInput& raw) {
    if (raw.pressed && !held_) {
        queue({{"pointer", "down"}, {"at", at(raw.position)}});
        held_ = true;
        at_ = raw.position;
    } else if (raw.held && held_ && raw.position != at_) {
        json move = {{"pointer", "down"}, {"at", at(raw.position)}, {"move", true}};
        queue(std::move(move));
        at_ = raw.position;
    }
    // Tested apart from the press, so a click within one frame queues both "down" and "up".
    if ((raw.released || !raw.held) && held_) {
        queue({{"pointer", "up"}, {"at", at(raw.position)}});
        held_ = false;
        at_ = raw.position;
    }
    if (raw.space) queue({{"key", "space"}});
    if (raw.escape) queue({{"key", "escape"}});
    if (pending_.empty()) return {{"frames", 1u}};
    json step = std::move(pending_.front());
    pending_.pop_front();
    // "move" only marks steps that may merge, and is no part of the script format.
    step.erase("move");
    return step;
}

}  // namespace sl::app
