// The render scale's controller against sequences of frame times: it must
// come down on slow frames, go back up when they fit with room, stay put
// when they fit without room, and not swing between two scales.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RenderScaleControl.h"

namespace sl::app {
namespace {

// A run of `frames` frames with the same interval and work.
struct Stretch {
    int frames;
    float intervalMs, busyMs;
};

struct ScaleCase {
    std::string name;
    float start;
    std::vector<Stretch> frames;
    float lowest, highest;  // what the scale may reach on the way (inclusive)
    float end;              // the scale after the last frame
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class RenderScaleSequences : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleSequences, FollowTheFrameTimes) {
    const ScaleCase& c = GetParam();
    RenderScaleControl control({}, c.start);
    float lowest = control.scale(), highest = control.scale();
    for (const Stretch& s : c.frames)
        for (int i = 0; i < s.frames; ++i) {
            const float scale = control.update(s.intervalMs, s.busyMs);
            lowest = std::min(lowest, scale);
            highest = std::max(highest, scale);
        }
    EXPECT_NEAR(control.scale(), c.end, 1e-4f);
    EXPECT_GE(lowest, c.lowest - 1e-4f);
    EXPECT_LE(highest, c.highest + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderScaleSequences,
    ::testing::Values(
        ScaleCase{"FramesAtTheCapWithRoomKeepFullScale", 1.0f, {{400, 25.0f, 4.0f}}, 1.0f, 1.0f, 1.0f},
        // 20 frames fill the window, then one step each 20 frames.
        ScaleCase{"SlowFramesLowerItStepByStep", 1.0f, {{20 + 40, 30.0f, 4.0f}}, 0.85f, 1.0f, 0.85f},
        ScaleCase{"FarTooSlowFramesLowerItTwoStepsAtATime", 1.0f, {{40, 50.0f, 4.0f}}, 0.8f, 1.0f, 0.8f},
        ScaleCase{"HeavyWorkAtTheCapCountsAsOverrun", 1.0f, {{40, 25.0f, 24.0f}}, 0.9f, 1.0f, 0.9f},
        ScaleCase{"NeverBelowHalf", 1.0f, {{2000, 80.0f, 70.0f}}, 0.5f, 1.0f, 0.5f},
        ScaleCase{"OneSlowFrameAmongFastOnesChangesNothing",
                  1.0f,
                  {{10, 25.0f, 4.0f}, {1, 200.0f, 4.0f}, {10, 25.0f, 4.0f}, {1, 200.0f, 4.0f}, {100, 25.0f, 4.0f}},
                  1.0f,
                  1.0f,
                  1.0f},
        // 60 fitting frames a step: from 0.5 back to 1 in 10 steps.
        ScaleCase{"FramesThatFitWithRoomRaiseItBackToFull", 0.5f, {{600, 25.0f, 5.0f}}, 0.5f, 1.0f, 1.0f},
        ScaleCase{"FramesThatFitWithoutRoomHoldIt", 0.7f, {{600, 25.0f, 20.0f}}, 0.7f, 0.7f, 0.7f},
        ScaleCase{"NoRaiseWhileIntervalsOverrunSlightly", 0.7f, {{600, 25.9f, 5.0f}}, 0.7f, 0.7f, 0.7f}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return p.param.name; });

// A device that holds the cap at 0.7 and not at 0.75: the controller tries
// 0.75 now and then, comes back, and waits longer each time.
TEST(RenderScaleControl, BacksOffFromAScaleThatOverrunsAgain) {
    RenderScaleControl control({}, 0.7f);
    int raises = 0;
    float previous = control.scale();
    for (int frame = 0; frame < 4000; ++frame) {
        const bool fast = control.scale() <= 0.7f + 1e-4f;
        const float scale = control.update(fast ? 25.0f : 31.0f, 5.0f);
        if (scale > previous + 1e-4f) ++raises;
        ASSERT_GE(scale, 0.7f - 1e-4f) << "frame " << frame << ": the overrun never goes below the scale that fits";
        ASSERT_LE(scale, 0.75f + 1e-4f) << "frame " << frame;
        previous = scale;
    }
    // Holds of 60, 120, 240, 480, then 960 frames (plus a window at 0.75 each time).
    EXPECT_GE(raises, 3);
    EXPECT_LE(raises, 8);
    EXPECT_EQ(control.hold(), 960);
}

TEST(RenderScaleControl, StartsWithinItsLimitsOnTheStepGrid) {
    EXPECT_FLOAT_EQ(RenderScaleControl({}, 0.2f).scale(), 0.5f);
    EXPECT_FLOAT_EQ(RenderScaleControl({}, 3.0f).scale(), 1.0f);
    RenderScaleControl control({}, 1.0f);
    for (int i = 0; i < 20 * 10; ++i) control.update(30.0f, 4.0f);
    const float steps = (1.0f - control.scale()) / 0.05f;
    EXPECT_NEAR(steps, std::round(steps), 1e-4f) << control.scale();
}

}  // namespace
}  // namespace sl::app
