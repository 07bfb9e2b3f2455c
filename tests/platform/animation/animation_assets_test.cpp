/*
 * Checks that JSON documents become usable clips and controllers, or are refused with messages
 * that locate the problem. The clip tests hand parsed JSON straight to fromJson and collect the
 * errors in a vector, so they need no files. The controller tests go through load, which reads the
 * asset folder; they write their files with the AnimationAssets fixture first and look for
 * problems in the lines it logs.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "tests/platform/animation/AnimationAssets.h"

namespace sl {
namespace {

using nlohmann::json;

TEST(AnimationClip, SamplesCurvesBetweenAndBeyondKeys) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::fromJson(json::parse(R"({"duration": 2, "loop": true, "bones": {
        "head": {"rotation": [[1, 0, 90, 0], [0, 0, 0, 0]], "position": [[0, 0, 1, 0], [2, 0, 3, 0]]}},
        "events": [{"time": 1.5, "function": "B"}, {"time": 0.5, "function": "A"}]})"),
                                        "clip", errors);
    // The message is evaluated only when the assertion fails, so reading the first error relies on
    // a refusal having left one.
    ASSERT_TRUE(clip) << errors.front();
    const auto& head = clip->bones.at("head");
    EXPECT_EQ(head.rotation.front().time, 0.0f);  // keys sorted by time
    // Halfway between 0 degrees at time 0 and 90 at time 1. Comparing the angle between rotations
    // avoids a false failure when two quaternions differ only in sign.
    EXPECT_NEAR(math::angle(*clip->sampleRotation(head, 0.5f), math::euler(0, 45, 0)), 0.0f, 0.01f);
    // Times outside the keys hold the nearest key: 5 s keeps the last rotation although the clip
    // loops, and -1 s below keeps the first position. Sampling itself does not wrap.
    EXPECT_NEAR(math::angle(*clip->sampleRotation(head, 5.0f), math::euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_EQ(*clip->samplePosition(head, -1.0f), Vec3(0, 1, 0));
    EXPECT_EQ(*clip->samplePosition(head, 1.0f), Vec3(0, 2, 0));
    EXPECT_EQ(clip->events.front().function, "A");
    // A bone without a curve for the channel yields no value, which differs from a zero or
    // identity pose.
    EXPECT_FALSE(clip->sampleRotation(AnimationClip::BoneCurves{}, 0.0f));
}

TEST(AnimationClip, ScaleAndColourCurvesBlendLinearly) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::fromJson(json::parse(R"({"duration": 1, "bones": {"icon": {
        "scale": [[0, 1, 1, 1], [1, 2, 3, 1]], "color": [[1, 0, 0, 0, 0], [0, 1, 1, 1, 1]]}}})"), "clip", errors);
    ASSERT_TRUE(clip) << errors.front();
    const auto& icon = clip->bones.at("icon");
    EXPECT_EQ(*clip->sampleScale(icon, 0.5f), Vec3(1.5f, 2, 1));
    // The colour keys are listed last first. Once sorted they fall from 1 to 0, so a quarter of
    // the way gives 0.75 in each channel.
    EXPECT_EQ(*clip->sampleColor(icon, 0.25f), (Color{0.75f, 0.75f, 0.75f, 0.75f}));
    EXPECT_FALSE(clip->samplePosition(icon, 0.5f));
}

// A document that is valid JSON but no valid clip, so the refusal comes from fromJson and not from
// the parser.
struct BadDocument {
    const char* what;
    const char* text;
};

class AnimationClipRejects : public ::testing::TestWithParam<BadDocument> {};

// A refusal must leave at least one error, and the first must begin with the name passed in, so
// that a log line tells which clip is at fault. The ASSERT protects the call to front.
TEST_P(AnimationClipRejects, MalformedClip) {
    std::vector<std::string> errors;
    EXPECT_FALSE(AnimationClip::fromJson(json::parse(GetParam().text), "bad", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().rfind("bad: ", 0), 0u);
}

void PrintTo(const BadDocument& d, std::ostream* os) { *os << d.what; }

// A rotation key needs four numbers, the time and three angles, and a colour key five. An event at
// 2 s lies outside a clip of 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipRejects,
    ::testing::Values(BadDocument{"no duration", R"({"bones": {}})"},
                      BadDocument{"zero duration", R"({"duration": 0})"},
                      BadDocument{"short key", R"({"duration": 1, "bones": {"a": {"rotation": [[0, 1, 2]]}}})"},
                      BadDocument{"unknown curve", R"({"duration": 1, "bones": {"a": {"wobble": [[0, 1, 1, 1]]}}})"},
                      BadDocument{"colour without alpha", R"({"duration": 1, "bones": {"a": {"color": [[0, 1, 1, 1]]}}})"},
                      BadDocument{"event past end", R"({"duration": 1, "events": [{"time": 2, "function": "F"}]})"},
                      BadDocument{"event without name", R"({"duration": 1, "events": [{"time": 0.5}]})"},
                      BadDocument{"not an object", R"([1, 2])"}),
    [](const auto& i) {
        // Test names may not contain spaces, so "no duration" becomes "no_duration". Two
        // descriptions must not end up the same.
        std::string n = i.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

class AnimatorControllerLoad : public test::AnimationAssets {};

TEST_F(AnimatorControllerLoad, ReadsStatesTransitionsAndDefaults) {
    write("anim/loop.json", R"({"duration": 0.5, "loop": true})");
    write("anim/c.json", R"({"parameters": ["go"], "defaultState": "b",
        "states": [{"name": "a", "clip": "anim/loop"}, {"name": "b", "clip": "anim/loop", "loop": false, "speed": 2}],
        "transitions": [{"from": "any", "to": "a", "conditions": [{"parameter": "go"}], "duration": 0.1}]})");
    auto c = AnimatorController::load("anim/c");
    ASSERT_TRUE(c);
    // States keep their order in the document, so the default "b" resolves to index 1.
    EXPECT_EQ(c->defaultState, 1);
    EXPECT_TRUE(c->states[0].loop);  // from the clip
    EXPECT_FALSE(c->states[1].loop);  // the state overrides it
    EXPECT_EQ(c->states[1].speed, 2.0f);
    ASSERT_EQ(c->transitions.size(), 1u);
    EXPECT_EQ(c->transitions[0].from, AnimatorController::kAnyState);
    EXPECT_TRUE(c->transitions[0].conditions[0].value);  // "value" defaults to true
    EXPECT_FALSE(c->transitions[0].exitTime);
    // The path with and without its extension must lead to the same cache entry.
    EXPECT_EQ(AnimatorController::load("anim/c.json"), c);  // cached
}

// A single document holds all these faults, so the loader must carry on after the first one. Only
// fragments are compared, in no set order, which leaves the rest of the wording free.
TEST_F(AnimatorControllerLoad, ReportsEveryProblemWithItsPlace) {
    write("anim/c.json", R"({"parameters": ["go", "go"],
        "states": [{"name": "a", "clip": "anim/missing"}, {"name": "a"}],
        "transitions": [{"from": "a", "to": "z"}, {"from": "a", "to": "a", "conditions": [{"parameter": "run"}]},
                        {"from": "a", "to": "a"}],
        "defaultState": "q"})");
    EXPECT_FALSE(AnimatorController::load("anim/c"));
    const std::vector<std::string> expected = {"listed twice", "anim/missing", "unknown state 'z'",
                                               "unknown parameter 'run'", "needs conditions or an exit time",
                                               "\"defaultState\""};
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& line : logged) found = found || line.find(e) != std::string::npos;
        EXPECT_TRUE(found) << "no error mentions " << e;
    }
}

}  // namespace
}  // namespace sl
