// The headless runner end to end: the example scene driven by a script, and the
// clear one-line failures of bad scripts.
#include <gtest/gtest.h>

#include "support/Runner.h"

namespace sl {
namespace {

using test::RunResult;

TEST(HeadlessRunner, ExampleScenarioDrivesTheFrameLoop) {
    RunResult r = test::runScenario("example.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& first = r.snapshot("first");
    const auto& half = r.snapshot("half");
    const auto& end = r.snapshot("end");
    ASSERT_TRUE(first.is_object() && half.is_object() && end.is_object());

    EXPECT_EQ(first["frame"], 1);
    EXPECT_EQ(RunResult::field(first, "Probe", "DemoProbe", "started"), true);
    EXPECT_EQ(RunResult::field(first, "Probe", "DemoProbe", "target"), "Crate");
    EXPECT_EQ(RunResult::field(first, "Crate", "DemoProbe", "started"), false) << "disabled: no first frame";
    // 0.5 s after the first frame: the 0.5 s routine and the delayed call have run.
    EXPECT_EQ(half["frame"], 21);
    EXPECT_EQ(RunResult::field(half, "Probe", "DemoProbe", "timerDone"), true);
    EXPECT_EQ(RunResult::field(half, "Probe", "DemoProbe", "bumps"), 1);
    // Hooks: call with an argument, set through the registry.
    EXPECT_EQ(RunResult::field(end, "Probe", "DemoProbe", "bumps"), 6);
    EXPECT_EQ(RunResult::field(end, "Probe", "DemoProbe", "spinSpeed"), 0.0);
    EXPECT_EQ(end["prefs"]["LevelId"], 3);
    EXPECT_EQ(end["files"], nlohmann::json::parse(R"(["prefs.json", "save/note.json"])"));
    EXPECT_EQ(end["statics"]["DemoProbe.liveCount"], 2);
    const auto& muzzle = RunResult::object(end, "Probe/Muzzle");
    ASSERT_TRUE(muzzle.is_object());
    EXPECT_EQ(muzzle["active_in_hierarchy"], true);
    EXPECT_EQ(muzzle["position"].size(), 3u);
}

TEST(HeadlessRunner, SameScriptSameDump) {
    RunResult a = test::runScenario("example.json");
    RunResult b = test::runScenario("example.json");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.dump, b.dump);
}

struct FailingScript {
    const char* what;
    const char* script;
    const char* reason;
};

class FailingScripts : public ::testing::TestWithParam<FailingScript> {};

TEST_P(FailingScripts, ExitNonZeroWithAOneLineReason) {
    RunResult r = test::runScenario(GetParam().script);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.stderrText.find(GetParam().reason), std::string::npos) << r.stderrText;
}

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
    [](const ::testing::TestParamInfo<FailingScript>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sl
