// The headless runner end to end: the example scene driven by a script, and the
// clear one-line failures of bad scripts.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TempDir.h"

namespace sl {
namespace {

using test::RunResult;

// Runs the script once and reads three of its named dumps, so the later checks build on the
// earlier ones: a bump count of 1 at "half" has to have grown to 6 by "end".
TEST(HeadlessRunner, ExampleScenarioDrivesTheFrameLoop) {
    RunResult r = test::runScenario("example.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& first = r.snapshot("first");
    const auto& half = r.snapshot("half");
    const auto& end = r.snapshot("end");
    // Stops the test if a dump is absent, because indexing a const json value that is not an
    // object throws instead of giving a readable failure.
    ASSERT_TRUE(first.is_object() && half.is_object() && end.is_object());

    EXPECT_EQ(first["frame"], 1);
    EXPECT_EQ(RunResult::field(first, "Probe", "DemoProbe", "started"), true);
    EXPECT_EQ(RunResult::field(first, "Probe", "DemoProbe", "target"), "Crate");
    EXPECT_EQ(RunResult::field(first, "Crate", "DemoProbe", "started"), false) << "disabled: no first frame";
    // 0.5 s after the first frame: the 0.5 s routine and the delayed call have run.
    EXPECT_EQ(half["frame"], 21);
    // Twenty frames lie between frame 1 and frame 21, so 0.5 s comes to 0.025 s a frame; another
    // frame step would change the expected frame number.
    EXPECT_EQ(RunResult::field(half, "Probe", "DemoProbe", "timerDone"), true);
    EXPECT_EQ(RunResult::field(half, "Probe", "DemoProbe", "bumps"), 1);
    // Hooks: call with an argument, set through the registry.
    EXPECT_EQ(RunResult::field(end, "Probe", "DemoProbe", "bumps"), 6);
    EXPECT_EQ(RunResult::field(end, "Probe", "DemoProbe", "spinSpeed"), 0.0);
    EXPECT_EQ(end["prefs"]["LevelId"], 3);
    // Json arrays compare element by element in order, so this fixes the order of the listing as
    // well as its contents.
    EXPECT_EQ(end["files"], nlohmann::json::parse(R"(["prefs.json", "save/note.json"])"));
    // Probe and Crate each carry a DemoProbe, so the count of 2 includes the disabled one that had
    // not started in the first dump.
    EXPECT_EQ(end["statics"]["DemoProbe.liveCount"], 2);
    const auto& muzzle = RunResult::object(end, "Probe/Muzzle");
    ASSERT_TRUE(muzzle.is_object());
    EXPECT_EQ(muzzle["active_in_hierarchy"], true);
    EXPECT_EQ(muzzle["position"].size(), 3u);
}

// The complete dumps are compared, so any value that depends on wall time, addresses or unordered
// iteration would break this test. The status is asserted first because a rejected script leaves a
// null dump, and two null dumps would compare equal.
TEST(HeadlessRunner, SameScriptSameDump) {
    RunResult a = test::runScenario("example.json");
    RunResult b = test::runScenario("example.json");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.dump, b.dump);
}

// One script that must fail. `what` becomes the test name, so it may hold just letters, digits and
// underscores; `reason` is a piece of the expected error text, not the whole line.
struct FailingScript {
    const char* what;
    const char* script;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a parameter is printed as raw bytes, which here are pointers that can differ
// from run to run.
void PrintTo(const FailingScript& c, std::ostream* os) { *os << c.what; }

class FailingScripts : public ::testing::TestWithParam<FailingScript> {};

// runScenario takes the JSON text itself here, where the tests above hand it a file name. Any
// non-zero status passes; the exact status is checked for the scripts of the next suite.
TEST_P(FailingScripts, ExitNonZeroWithAOneLineReason) {
    RunResult r = test::runScenario(GetParam().script);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.stderrText.find(GetParam().reason), std::string::npos) << r.stderrText;
}

// The cases fail at different stages. "until_not_reached" has to play its 0.5 s before it can
// fail, while "no_steps" is already wrong in its top-level members.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingScripts,
    ::testing::Values(
        FailingScript{"unknown_selector", R"({"scene": "scenes/example", "steps": [{"call": {"path": "Nobody"}, "operation": "Bump"}]})",
                      "no object at path 'Nobody'"},
        FailingScript{"until_not_reached", R"({"scene": "scenes/example", "steps": [{"until": {"path": "Probe"}, "field": "bumps", "equals": 99, "max_seconds": 0.5}]})",
                      "not reached in 0.5"},
        FailingScript{"no_steps", R"({"scene": "scenes/example"})", "\"steps\""},
        FailingScript{"unknown_step", R"({"scene": "scenes/example", "steps": [{"jump": 1}]})", "unknown step"},
        FailingScript{"bad_scene", R"({"scene": "scenes/none", "steps": []})", "did not load"}),
    [](const ::testing::TestParamInfo<FailingScript>& i) { return std::string(i.param.what); });

// Scripts the reader rejects before the first frame: exit status 2 and one
// line naming the step and the member.
struct BadScript {
    const char* what;
    // JSON text of the step under test, without a leading or trailing comma, because it is pasted
    // into a steps array.
    const char* steps;
    const char* reason;
};

void PrintTo(const BadScript& c, std::ostream* os) { *os << c.what; }

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// The bad step is placed behind a good {"frames": 1}. Steps are counted from 0, so the reasons say
// "step 1", and a runner that checked each step just before playing it would already have run a
// frame.
TEST_P(BadScripts, AreRejectedWithStatusTwoAndOneLine) {
    RunResult r = test::runScenario(std::string(R"({"scene": "scenes/example", "steps": [{"frames": 1}, )") +
                                    GetParam().steps + "]}");
    EXPECT_EQ(r.status, 2) << r.stderrText;
    EXPECT_NE(r.stderrText.find(GetParam().reason), std::string::npos) << r.stderrText;
    // Exactly one newline means that the reason ends its line and that no second message follows
    // it.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_TRUE(r.dump.is_null()) << "no frame may run";
}

// Each entry breaks one rule of a step, and the expected text names the step, its kind where that
// is known, and the offending member or value. The limits are part of the text: "seconds" of 0 is
// allowed, -1 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScripts,
    ::testing::Values(
        BadScript{"max_seconds_text", R"({"until": {"path": "Probe"}, "field": "bumps", "equals": 1, "max_seconds": "ten"})",
                  R"(step 1 (until): "max_seconds" must be a number >= 0, not "ten")"},
        BadScript{"operation_number", R"({"call": {"path": "Probe"}, "operation": 5})",
                  R"(step 1 (call): "operation" must be a string, not 5)"},
        BadScript{"field_array", R"({"set": {"path": "Probe"}, "field": ["x"], "value": 1})",
                  R"(step 1 (set): "field" must be a string, not ["x"])"},
        BadScript{"unknown_step", R"({"jump": 1})", "step 1 unknown step {\"jump\":1}"},
        BadScript{"two_kinds", R"({"tap": {"path": "Probe"}, "call": {"path": "Probe"}, "operation": "Bump"})",
                  R"(step 1 has two kinds, "tap" and "call")"},
        BadScript{"selector_without_target", R"({"tap": {}})",
                  R"(step 1 (tap): "tap" must be a selector with one of "path" or "component")"},
        BadScript{"selector_unknown_class", R"({"until": {"component": "Nobody"}, "field": "x", "equals": 1})",
                  "no class 'Nobody'"},
        BadScript{"unknown_member", R"({"frames": 2, "joystik": [0, 1]})", R"(step 1 (frames): unknown member "joystik")"},
        BadScript{"missing_member", R"({"call": {"path": "Probe"}})", R"(step 1 (call): needs "operation")"},
        BadScript{"place_without_position", R"({"place": {"path": "Probe"}})", R"(step 1 (place): needs "position")"},
        BadScript{"place_position_pair", R"({"place": {"path": "Probe"}, "position": [1, 2]})",
                  R"(step 1 (place): "position" must be three numbers [x, y, z], not [1,2])"},
        BadScript{"negative_seconds", R"({"seconds": -1})", R"(step 1 (seconds): "seconds" must be a number >= 0)"},
        BadScript{"step_not_object", R"(7)", "step 1 is not an object: 7"}),
    [](const ::testing::TestParamInfo<BadScript>& i) { return std::string(i.param.what); });

// Starts the real binary with TMPDIR set to an empty folder, so whatever the run leaves behind
// shows up there. The single quotes keep paths with spaces whole in the shell.
TEST(HeadlessRunner, ARunWithoutDataRemovesItsTemporaryFolder) {
    test::TempDir tmp;
    const std::string cmd = "TMPDIR='" + tmp.path().string() + "' '" SIGHTLINE_BINARY "' --headless --scene scenes/example --frames 3";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The streamed message is evaluated on failure alone, so the iterator is dereferenced just
    // when the folder has an entry.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "left behind: " << std::filesystem::directory_iterator(tmp.path())->path();
}

// The key is one letter away from the valid "seed". An empty steps array is accepted, so the key
// is the one thing wrong with this script.
TEST(HeadlessRunner, UnknownTopLevelKeyIsRejected) {
    RunResult r = test::runScenario(R"({"scene": "scenes/example", "seeds": 3, "steps": []})");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find(R"(unknown top-level key "seeds")"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace sl
