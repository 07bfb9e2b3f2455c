// The level picker of the game scene as a finger uses it on the 540 x 960
// portrait screen: a grid of numbered buttons in a window that scrolls.
#include <gtest/gtest.h>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

constexpr const char* kGrid = "Menu/MenuCanvas/Levels/Viewport/Grid";

const nlohmann::json& scenename(const RunResult& r, const std::string& label) {
    return RunResult::field(r.snapshot(label), kGrid, "levels", "scenename");
}

TEST(LevelPicker, TapChoosesTheButtonUnderTheFingerAndADragOnlyScrolls) {
    // The window spans y 150..710 on screen; the drag starts on a button.
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": 60}, "steps": [
        {"seconds": 1.0},
        {"call": {"component": "menu"}, "operation": "Levelsopen"},
        {"frames": 2},
        {"tap": {"path": "Menu/MenuCanvas/Levels/Viewport/Grid/7"}},
        {"dump": "tapped"},
        {"pointer": "down", "at": [270, 250]},
        {"pointer": "down", "at": [270, 350]},
        {"pointer": "down", "at": [270, 500]},
        {"pointer": "down", "at": [270, 650]},
        {"pointer": "up", "at": [270, 650]},
        {"dump": "dragged"},
        {"tap": {"path": "Menu/MenuCanvas/Levels/Viewport/Grid/45"}},
        {"dump": "tapped again"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_EQ(scenename(r, "tapped"), "7");
    EXPECT_EQ(r.snapshot("tapped")["statics"]["LevelManager.SecilenLevelNo"], 7);
    EXPECT_EQ(r.snapshot("tapped")["prefs"]["LevelId"], 60);

    // 400 pixels of drag are 800 reference units, and nothing was chosen.
    const auto& offset = RunResult::field(r.snapshot("dragged"), kGrid, "RectTransform", "anchoredPosition");
    EXPECT_NEAR(offset[1].get<double>(), 800, 1e-3);
    EXPECT_EQ(scenename(r, "dragged"), "7");
    EXPECT_EQ(r.snapshot("dragged")["statics"]["LevelManager.SecilenLevelNo"], 7);

    // A row that the drag brought into view is chosen by a tap.
    EXPECT_EQ(scenename(r, "tapped again"), "45");
    EXPECT_EQ(r.snapshot("tapped again")["statics"]["LevelManager.SecilenLevelNo"], 45);
}

TEST(LevelPicker, ARowOutOfViewCannotBeTapped) {
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": 60}, "steps": [
        {"seconds": 1.0},
        {"call": {"component": "menu"}, "operation": "Levelsopen"},
        {"frames": 2},
        {"tap": {"path": "Menu/MenuCanvas/Levels/Viewport/Grid/45"}}]})");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.stderrText.find("is not a visible button"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace game
