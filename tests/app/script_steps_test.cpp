// The scripts kept with the tests pass the whole-script check, so a step kind
// or member renamed in the runner fails here, naming the file, rather than as
// a status-2 exit deep inside some scenario test.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "app/ScriptSteps.h"

namespace sl::app {
namespace {

namespace fs = std::filesystem;

TEST(ScenarioScripts, EveryScriptFollowsTheTableOfStepKinds) {
    int checked = 0;
    for (auto& entry : fs::directory_iterator(fs::path(SIGHTLINE_TEST_DIR) / "scenarios")) {
        if (entry.path().extension() != ".json") continue;
        nlohmann::json script;
        std::string error;
        ASSERT_TRUE(loadScript(entry.path().string(), script, error)) << error;
        CheckedScript steps;
        EXPECT_TRUE(checkScript(script, steps, error)) << entry.path().filename().string() << ": " << error;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no script found in tests/scenarios";
}

}  // namespace
}  // namespace sl::app
