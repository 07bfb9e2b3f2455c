// What a recording window writes for each frame's input: one step a frame,
// and what does not fit one step (a click within a frame, a key pressed while
// dragging) carried to the next frames in the order it happened.
#include <gtest/gtest.h>

#include <vector>

#include "app/InputRecorder.h"

namespace sl::app {
namespace {

using nlohmann::json;

struct Frames {
    const char* name;
    std::vector<RawInput> frames;
    std::vector<json> steps;
};

RawInput idle() { return {}; }
RawInput press(float x, float y) { return {true, true, false, {x, y}, false, false}; }
RawInput holdAt(float x, float y) { return {true, false, false, {x, y}, false, false}; }
RawInput release(float x, float y) { return {false, false, true, {x, y}, false, false}; }
RawInput click(float x, float y) { return {false, true, true, {x, y}, false, false}; }
RawInput space() { return {false, false, false, {0, 0}, true, false}; }
RawInput dragWithSpace(float x, float y) { return {true, false, false, {x, y}, true, false}; }

// Named in test listings by its case name, not its bytes.
void PrintTo(const Frames& c, std::ostream* os) { *os << c.name; }

class InputRecorderFrames : public ::testing::TestWithParam<Frames> {};

TEST_P(InputRecorderFrames, WritesOneStepPerFrame) {
    const Frames& f = GetParam();
    InputRecorder recorder;
    std::vector<json> got;
    for (const RawInput& raw : f.frames) got.push_back(recorder.next(raw));
    ASSERT_EQ(got.size(), f.steps.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], f.steps[i]) << "frame " << i;
}

const json kIdle = {{"frames", 1}};
json down(float x, float y) { return {{"pointer", "down"}, {"at", {x, y}}}; }
json up(float x, float y) { return {{"pointer", "up"}, {"at", {x, y}}}; }

INSTANTIATE_TEST_SUITE_P(
    Recording, InputRecorderFrames,
    ::testing::Values(
        Frames{"no_input_is_a_plain_frame", {idle(), idle()}, {kIdle, kIdle}},
        Frames{"a_held_still_finger_is_a_plain_frame",
               {press(10, 20), holdAt(10, 20), release(10, 20)},
               {down(10, 20), kIdle, up(10, 20)}},
        Frames{"a_drag_moves_the_pressed_pointer",
               {press(10, 20), holdAt(30, 20), holdAt(30, 60), release(30, 60)},
               {down(10, 20), down(30, 20), down(30, 60), up(30, 60)}},
        Frames{"a_click_within_one_frame_takes_two", {click(5, 5), idle()}, {down(5, 5), up(5, 5)}},
        Frames{"a_key_while_dragging_follows_the_drag",
               {press(10, 20), dragWithSpace(40, 20), idle()},
               {down(10, 20), down(40, 20), json{{"key", "space"}}}},
        Frames{"a_backlog_of_moves_keeps_the_latest",
               {click(5, 5), press(9, 9), holdAt(12, 12), holdAt(15, 15), holdAt(15, 15)},
               {down(5, 5), up(5, 5), down(9, 9), down(15, 15), kIdle}},
        Frames{"the_bomb_key", {space(), idle()}, {json{{"key", "space"}}, kIdle}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sl::app
