// The bomb throw in the real game scene (level 0): Space and the bomb button
// start it, the bomb leaves 0.4 s later on the first frame with a target with
// the arc's launch velocity, lands on the guard and kills it; an enemy at the
// hero's side blocks the throw; without a target the throw waits.
//
// The target is handed to the hero directly (`nearestEnemy`), before the
// first drag: the hero's view and its gun stay off, so only the bomb acts.
#include <gtest/gtest.h>

#include <string>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

using sl::test::kHero;
const char* kArc = "FixedObjects/Player/BombArc/Curve";
const std::string kGuard = "SahneLeveli/level0/AllAgents/Guards/Guard0/Enemynormal";
const std::string kHand =
    "FixedObjects/Player/Catalogue/ModelHolder/Karakter0/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/"
    "hand_R/holder/";

std::string aimAtGuard() {
    return R"({"set": {"path": "FixedObjects/Player"}, "field": "nearestEnemy", "value": {"path": ")" + kGuard +
           R"("}})";
}

std::string untilPending() {
    return R"({"until": {"path": "FixedObjects/Player/BombArc/Curve"}, "field": "debugPath", "equals": true,
               "max_seconds": 1})";
}

double component(const json& v, int i) { return v[size_t(i)].get<double>(); }

struct ThrowCase {
    const char* name;
    const char* press;  // the step that throws
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class BombThrow : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(BombThrow, StartsTheThrowAndTheBombLandsOnTheGuard) {
    const std::string script = std::string(R"({"steps": [{"seconds": 1.0}, )") + aimAtGuard() +
                               R"(, {"frames": 1}, {"dump": "aimed"}, )" + GetParam().press +
                               R"(, {"dump": "thrown"}, {"frames": 1}, {"dump": "held"}, )" + untilPending() +
                               R"(, {"dump": "pending"}, {"frames": 1}, {"dump": "launched"},
                                  {"seconds": 1.5}, {"dump": "landed"}]})";
    RunResult r = sl::test::runScenario(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    const auto& aimed = r.snapshot("aimed");
    const auto& landing = RunResult::field(aimed, kArc, "curve", "bombfixedposwithlookenemy");
    const auto& guardAt = RunResult::object(aimed, kGuard)["position"];
    EXPECT_NEAR(component(landing, 0), component(guardAt, 0), 1e-4);
    EXPECT_NEAR(component(landing, 1), 1.2, 1e-4) << "the arc object's height";
    EXPECT_NEAR(component(landing, 2), component(guardAt, 2), 1e-4);

    const auto& thrown = r.snapshot("thrown");
    EXPECT_EQ(RunResult::field(thrown, kHero, "movement", "bomb"), true);
    EXPECT_EQ(RunResult::object(thrown, "HeroBomb")["active"], false);
    // The bomb state from the hero's next tick: the round bomb in the hand, gun and axe away.
    const auto& held = r.snapshot("held");
    EXPECT_EQ(RunResult::object(held, kHand + "bomb")["active_in_hierarchy"], true);
    EXPECT_EQ(RunResult::field(held, kHand + "bomb/shell", "MeshRenderer", "mesh"), "sphere");
    EXPECT_EQ(RunResult::object(held, kHand + "gun")["active"], false);
    EXPECT_EQ(RunResult::object(held, kHand + "axe")["active"], false);

    const auto& pending = r.snapshot("pending");
    EXPECT_EQ(pending["frame"].get<int>() - thrown["frame"].get<int>(), 16) << "0.4 s of 1/40 s frames";
    EXPECT_EQ(RunResult::field(pending, kHero, "movement", "bomb"), false);
    EXPECT_EQ(RunResult::object(pending, kHand + "bomb")["active"], false);
    EXPECT_EQ(RunResult::object(pending, "HeroBomb")["active"], false);

    // The first frame with a target launches, from the start point, with the
    // arc's velocity: flight time 1, gravity 9.81.
    const auto& launched = r.snapshot("launched");
    EXPECT_EQ(RunResult::field(launched, kArc, "curve", "debugPath"), false);
    const auto& bomb = RunResult::object(launched, "HeroBomb");
    ASSERT_EQ(bomb["active"], true);
    const auto& from = RunResult::object(launched, std::string(kArc) + "/StartPoint")["position"];
    const auto& to = RunResult::object(launched, std::string(kArc) + "/ShootPoint")["position"];
    for (int i : {0, 2}) EXPECT_NEAR(component(bomb["position"], i), component(from, i), 1e-4);
    const auto& v = RunResult::field(launched, "HeroBomb", "Rigidbody", "velocity");
    EXPECT_NEAR(component(v, 0), component(to, 0) - component(from, 0), 1e-3);
    EXPECT_NEAR(component(v, 1), component(to, 1) - component(from, 1) + 4.905, 1e-3);
    EXPECT_NEAR(component(v, 2), component(to, 2) - component(from, 2), 1e-3);

    const auto& landed = r.snapshot("landed");
    EXPECT_LE(RunResult::field(landed, kGuard, "enemy", "HP").get<int>(), 0);
    EXPECT_EQ(RunResult::object(landed, kGuard)["tag"], "Untagged");
    EXPECT_EQ(RunResult::field(landed, "FixedObjects", "FixedObjects", "enemycounts"), 2);
}

INSTANTIATE_TEST_SUITE_P(Press, BombThrow,
                         ::testing::Values(ThrowCase{"SpaceKey", R"({"key": "space"})"},
                                           ThrowCase{"BombButton",
                                                     R"({"tap": {"path": "Menu/MenuCanvas/BombButton"}})"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BombScenario, SpaceWhileAnEnemyTouchesTheHeroDoesNothing) {
    // The guard stands right in front of the hero, inside its trigger box.
    const std::string script = std::string(R"({"steps": [{"seconds": 1.0}, )") + aimAtGuard() +
                               R"(, {"place": {"path": ")" + kGuard + R"("}, "position": [10, 0, 4]},
        {"frames": 2}, {"dump": "touching"}, {"key": "space"}, {"dump": "pressed"},
        {"seconds": 0.6}, {"dump": "later"}]})";
    RunResult r = sl::test::runScenario(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::field(r.snapshot("pressed"), kHero, "movement", "bomb"), false);
    EXPECT_EQ(RunResult::object(r.snapshot("pressed"), kHand + "bomb")["active"], false);
    EXPECT_EQ(RunResult::field(r.snapshot("later"), kArc, "curve", "debugPath"), false);
    EXPECT_EQ(RunResult::object(r.snapshot("later"), "HeroBomb")["active"], false);
}

TEST(BombScenario, ThrowWithoutATargetWaitsUntilOneAppears) {
    const std::string script = std::string(R"({"steps": [{"seconds": 1.0}, {"key": "space"}, {"dump": "thrown"},
        {"seconds": 2.0}, {"dump": "waiting"}, )") + aimAtGuard() + R"(, {"frames": 1}, {"dump": "found"}]})";
    RunResult r = sl::test::runScenario(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The throw runs without a target too: the hand shows nothing, the hero does not turn.
    EXPECT_EQ(RunResult::field(r.snapshot("thrown"), kHero, "movement", "bomb"), true);
    EXPECT_EQ(RunResult::object(r.snapshot("thrown"), kHand + "bomb")["active"], false);
    const auto& waiting = r.snapshot("waiting");
    EXPECT_EQ(RunResult::field(waiting, kArc, "curve", "debugPath"), true);
    EXPECT_EQ(RunResult::field(waiting, kHero, "movement", "bomb"), false);
    EXPECT_EQ(RunResult::object(waiting, "HeroBomb")["active"], false);
    const auto& found = r.snapshot("found");
    EXPECT_EQ(RunResult::field(found, kArc, "curve", "debugPath"), false);
    EXPECT_EQ(RunResult::object(found, "HeroBomb")["active"], true);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(BombButtonScenario, HiddenWhileAScreenOrPanelShows) {
    const char* button = "Menu/MenuCanvas/BombButton";
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "play"},
        {"tap": {"path": "Menu/MenuCanvas/HeroesButton"}}, {"dump": "heroes"},
        {"call": {"path": "Menu"}, "operation": "Heroesselectbuttonclose"}, {"frames": 1}, {"dump": "closed"},
        {"call": {"path": "Menu"}, "operation": "Gunsselectbutton"}, {"frames": 1}, {"dump": "guns"},
        {"call": {"path": "Menu"}, "operation": "Gunsselectbuttonclose"}, {"frames": 1},
        {"call": {"path": "Menu"}, "operation": "PauseGame"}, {"frames": 1}, {"dump": "paused"},
        {"call": {"path": "Menu"}, "operation": "ResumeGame"}, {"frames": 1}, {"dump": "resumed"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::pair<const char*, bool> cases[] = {{"play", true},   {"heroes", false}, {"closed", true},
                                                  {"guns", false},  {"paused", false}, {"resumed", true}};
    for (const auto& [label, shown] : cases)
        EXPECT_EQ(RunResult::object(r.snapshot(label), button)["active_in_hierarchy"], shown) << label;
}

}  // namespace
}  // namespace game
