// The boss level played through with the joystick alone: the hero takes the
// three guards of the approach one by one, rounds the cover wall, hits the
// boss, follows it behind the cover it flees to, steps back out of reach of
// its axe and finishes it with the bomb, then walks into the exit; the finish run and the dance store the next number and the
// next-level button loads the level after it (the bonus level).
#include <gtest/gtest.h>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

TEST(PlayThrough, BossLevelIsClearedWithTheJoystickAlone) {
    RunResult r = sl::test::runScenario("clear_boss.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& cleared = r.snapshot("cleared");
    EXPECT_EQ(RunResult::field(cleared, "SahneLeveli", "SahneLeveli", "address"), "boss");
    EXPECT_EQ(RunResult::field(cleared, "FixedObjects", "FixedObjects", "enemycounts"), 0);
    EXPECT_EQ(RunResult::field(cleared, "FixedObjects", "FixedObjects", "specialenemycounts"), 1);
    EXPECT_EQ(RunResult::field(r.snapshot("finish"), "FixedObjects/Player", "movement", "finish"), true);
    EXPECT_GE(RunResult::field(r.snapshot("finish"), "FixedObjects/Player", "movement", "HP").get<int>(), 1);
    EXPECT_EQ(r.snapshot("panel")["prefs"]["LevelId"], 6);
    EXPECT_EQ(RunResult::object(r.snapshot("panel"), "Menu/MenuCanvas/LevelPanel")["active"], true);
    EXPECT_EQ(RunResult::field(r.snapshot("next"), "SahneLeveli", "SahneLeveli", "address"), "bonus");
}

}  // namespace
}  // namespace game
