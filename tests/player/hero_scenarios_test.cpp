// The hero in the real game scene: the death through its animation, cover
// pose immunity, running and shooting.
#include <gtest/gtest.h>

#include <cmath>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

using sl::test::kHero;

TEST(HeroScenario, NinthHitKillsAndTheDeathClipEndsTheLevel) {
    // One second lets the scene settle, then a short drag starts the game before the first hit.
    std::string steps = R"({"steps": [{"seconds": 1.0}, {"seconds": 0.3, "joystick": [0, 1]}, {"seconds": 0.2})";
    // The cover test below reads 8 HP on an unhurt hero, so nine hits of one point go one past
    // that count. The half second after each call spaces the hits by 20 frames at 40 per second.
    for (int hit = 1; hit <= 9; ++hit)
        steps += R"(, {"call": {"path": "FixedObjects/Player"}, "operation": "DamageToPlayer", "args": [1]}, {"seconds": 0.5})";
    // The first dump comes half a second after the ninth call, when die must already be set. The
    // four seconds after it leave the death clip time to reach the event that ends the level.
    steps += R"(, {"dump": "hit9"}, {"seconds": 4.0}, {"dump": "over"}]})";
    RunResult r = sl::test::runScenario(steps);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::field(r.snapshot("hit9"), kHero, "movement", "die"), true);
    EXPECT_EQ(RunResult::field(r.snapshot("hit9"), kHero, "movement", "HP"), 0);
    EXPECT_EQ(RunResult::field(r.snapshot("over"), "Menu", "menu", "gameOver"), true) << "set by the death clip's event";
    EXPECT_EQ(r.snapshot("over")["time_scale"], 0);
    EXPECT_EQ(RunResult::object(r.snapshot("over"), "Menu/MenuCanvas/GameOverPanel")["active"], true);
}

TEST(HeroScenario, HitInTheCoverPoseChangesNothing) {
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0},
        {"call": {"path": "FixedObjects/Player"}, "operation": "Play", "args": ["stand", 0]},
        {"dump": "stand"},
        {"call": {"path": "FixedObjects/Player"}, "operation": "DamageToPlayer", "args": [1]}, {"frames": 1},
        {"dump": "after"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // An ASSERT, because unchanged HP tells something about the cover pose just when the Animator
    // really was in "stand" before the hit.
    ASSERT_EQ(RunResult::field(r.snapshot("stand"), kHero, "Animator", "state"), "stand");
    // One frame has passed since the call, so a hit that landed would have had its chance to lower
    // the 8 HP or set hurt.
    EXPECT_EQ(RunResult::field(r.snapshot("after"), kHero, "movement", "HP"), 8);
    EXPECT_EQ(RunResult::field(r.snapshot("after"), kHero, "movement", "hurt"), false);
    EXPECT_EQ(RunResult::object(r.snapshot("after"), "FixedObjects/HUDCanvas/HPBar")["active"], false);
}

TEST(HeroScenario, RunsAtNineAndAHalfAndShootsAGuardInView) {
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "start"},
        {"frames": 1, "joystick": [0, 1]}, {"dump": "first"},
        {"frames": 15, "joystick": [0, 1]}, {"dump": "second"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The three z readings split the run in two: z0 to z1 is the single frame that starts it, z1
    // to z2 the next fifteen. At 40 frames a second those are 0.375 s, or 3.5625 units at full
    // speed.
    const double z0 = RunResult::object(r.snapshot("start"), kHero)["position"][2];
    const double z1 = RunResult::object(r.snapshot("first"), kHero)["position"][2];
    const double z2 = RunResult::object(r.snapshot("second"), kHero)["position"][2];
    EXPECT_NEAR(z1, z0, 1e-4) << "the first deflected frame does not move";
    // A short run stays clear of the level's crates.
    EXPECT_NEAR(z2 - z1, 9.5 * 15 / 40, 1e-3) << "then 9.5 units per second";
    EXPECT_EQ(RunResult::field(r.snapshot("second"), kHero, "movement", "say"), 1.0);
    EXPECT_EQ(RunResult::field(r.snapshot("second"), "Menu", "menu", "isGameStarted"), true);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(HeroScenario, FinishRunEndsInTheDanceThatShowsTheNextLevel) {
    // Setting finish directly starts the finish run without playing the level. The until step
    // waits at most a second for the title, and the eight seconds after it cover the dance.
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"seconds": 0.3, "joystick": [0, 1]},
        {"set": {"path": "FixedObjects/Player"}, "field": "finish", "value": true},
        {"seconds": 1.5}, {"dump": "arrived"},
        {"until": {"path": "Menu/MenuCanvas/LevelPanel/Title"}, "field": "text", "equals": "Congratulations !", "max_seconds": 1},
        {"seconds": 8.0}, {"dump": "danced"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& arrived = r.snapshot("arrived");
    const auto& goal = RunResult::object(arrived, "SahneLeveli/level0/Exit/FinishRoute/Point2")["position"];
    EXPECT_NEAR(RunResult::object(arrived, kHero)["position"][2].get<double>(), goal[2].get<double>(), 1e-3);
    EXPECT_EQ(RunResult::field(arrived, kHero, "movement", "targetWaypointIndex"), 3);
    // The run crossed the exit, whose win stored the number; the dance does not raise it again.
    EXPECT_EQ(arrived["prefs"]["LevelId"], 1);
    EXPECT_EQ(r.snapshot("danced")["prefs"]["LevelId"], 1);
    EXPECT_EQ(RunResult::object(r.snapshot("danced"), "Menu/MenuCanvas/LevelPanel")["active"], true);
}

// A player who stands and fights a runner at axe reach wins: the runner's axe
// hurts once per swing and the hero's own swing strikes it.
TEST(HeroScenario, StandingAtAxeReachTheHeroOutfightsARunner) {
    const char* kRunner = "SahneLeveli/level1/AllAgents/Guards/Guard1/Enemyrunner";
    // This scenario is named by file instead of written inline, and its steps supply the "close"
    // and "fought" snapshots.
    RunResult r = sl::test::runScenario("melee_runner.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& close = r.snapshot("close");
    const auto& h = RunResult::object(close, kHero)["position"];
    const auto& g = RunResult::object(close, kRunner)["position"];
    // The distance is taken on the ground plane, from x and z, with height left out. If the two
    // start further apart, the results below say nothing about a fight at axe reach.
    ASSERT_LT(std::hypot(h[0].get<double>() - g[0].get<double>(), h[2].get<double>() - g[2].get<double>()), 2.2)
        << "the fight starts inside axe reach";
    const auto& fought = r.snapshot("fought");
    EXPECT_EQ(RunResult::field(fought, kRunner, "enemy", "die"), true) << "the hero's swing kills the runner";
    EXPECT_EQ(RunResult::field(fought, kHero, "movement", "die"), false);
    // From 8 HP, two hurts of one point leave 6, so a third would fail here.
    EXPECT_GE(RunResult::field(fought, kHero, "movement", "HP").get<int>(), 6) << "a swing or two, one hurt each";
}

}  // namespace
}  // namespace game
