// Level 1 played through with the joystick and one press in the stand-off
// zone (the hero rises and shoots the guard watching the left lane); it walks a route,
// its auto-aim shoots every guard, the exit opens, the finish run and the
// dance store the next number, and the next-level button loads level 2.
#include <gtest/gtest.h>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

TEST(PlayThrough, LevelOneIsClearedAndLevelTwoFollows) {
    RunResult r = sl::test::runScenario("clear_level1.json", "", {"save/save.json"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& finish = r.snapshot("finish");
    EXPECT_EQ(RunResult::field(finish, "FixedObjects", "FixedObjects", "enemycounts"), 0);
    EXPECT_EQ(RunResult::field(finish, "FixedObjects/Player", "movement", "finish"), true);
    EXPECT_GT(RunResult::field(finish, "FixedObjects/Player", "movement", "HP").get<int>(), 0) << "the hero lived";
    EXPECT_EQ(r.snapshot("panel")["prefs"]["LevelId"], 2);
    EXPECT_EQ(RunResult::object(r.snapshot("panel"), "Menu/MenuCanvas/LevelPanel")["active"], true);
    const auto& next = r.snapshot("next");
    EXPECT_EQ(RunResult::field(next, "SahneLeveli", "SahneLeveli", "address"), "2");
    EXPECT_EQ(RunResult::field(next, "FixedObjects/HUDCanvas/Display/LevelText/Label", "TextMeshProUGUI", "text"),
              "LEVEL 2");
    // The coins picked up on the way were saved with the win and count on in level 2.
    const int saved = std::stoi(nlohmann::json::parse(r.files["save/save.json"])["Score"].get<std::string>());
    EXPECT_GT(saved, 0);
    EXPECT_EQ(RunResult::field(next, "FixedObjects/HUDCanvas/Display/Score", "Score", "scoreValue"), saved);
}

}  // namespace
}  // namespace game
