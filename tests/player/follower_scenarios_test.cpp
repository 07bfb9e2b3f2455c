// Followers in the real game scene (level 11, the level that brings them in, holds two): they wake under 18
// units from the hero, never before the first drag, run to the hero over the
// navigation mesh, and join the finish once within 2 units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using nlohmann::json;

const std::string kFollower = "SahneLeveli/level11/AllAgents/Followers/Follower";
using sl::test::kHero;

std::string place(const std::string& path, double x, double z) {
    return R"({"place": {"path": ")" + path + R"("}, "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + "]}";
}

std::string inLevel11(const std::string& steps) {
    return R"({"prefs": {"LevelId": 11}, "steps": [{"seconds": 1.0}, )" + steps + "]}";
}

// The first drag: one deflected frame sets the hero's `say` without moving it.
const char* kFirstDrag = R"({"frames": 1, "joystick": [0, 1]})";

double z(const json& snapshot, const std::string& path) {
    return RunResult::object(snapshot, path)["position"][2].get<double>();
}

const json& pose(const json& snapshot, const char* parameter) {
    return RunResult::field(snapshot, kFollower, "Animator", "parameters")[parameter];
}

struct WakeCase {
    const char* name;
    double away;
    bool runs;
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class FollowerWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(FollowerWake, StartsOnlyUnderEighteenUnits) {
    const WakeCase& c = GetParam();
    RunResult r = sl::test::runScenario(inLevel11(std::string(kFirstDrag) + ", " + place(kHero, 10, 3) + ", " +
                                                 place(kFollower, 10, 3 + c.away) +
                                                 R"(, {"frames": 1}, {"dump": "first"}, {"seconds": 1.0},
                                                    {"dump": "later"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& first = r.snapshot("first");
    EXPECT_NEAR(RunResult::field(first, kFollower, "Players", "distance").get<double>(), c.away, 1e-4);
    EXPECT_EQ(RunResult::field(first, kFollower, "NavMeshAgent", "speed"), 8.0);
    const auto& later = r.snapshot("later");
    if (c.runs) {
        EXPECT_LT(z(later, kFollower), 3 + c.away - 3) << "on its way to the hero";
        EXPECT_EQ(pose(later, "isWalking"), true);
        EXPECT_EQ(RunResult::object(later, kFollower + "/Model/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/"
                                                       "hand_R/holder/axe")["active"],
                  true)
            << "a running follower carries its axe";
    } else {
        EXPECT_NEAR(z(later, kFollower), 3 + c.away, 1e-4);
        EXPECT_EQ(pose(later, "isIdle"), true);
        EXPECT_EQ(pose(later, "isWalking"), false);
    }
}

INSTANTIATE_TEST_SUITE_P(Distance, FollowerWake,
                         ::testing::Values(WakeCase{"Eighteen", 18.0, false}, WakeCase{"SeventeenNine", 17.9, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FollowerScenario, NothingMovesBeforeTheFirstDrag) {
    RunResult r = sl::test::runScenario(inLevel11(place(kFollower, 10, 8) + R"(, {"seconds": 2.0}, {"dump": "waiting"}, )" +
                                                 kFirstDrag + R"(, {"seconds": 1.0}, {"dump": "dragged"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& waiting = r.snapshot("waiting");
    EXPECT_NEAR(z(waiting, kFollower), 8, 1e-4) << "5 units from the hero, and still put";
    EXPECT_EQ(RunResult::field(waiting, kFollower, "Players", "distance"), 0.0) << "not even measured";
    EXPECT_EQ(RunResult::object(waiting, kFollower + "[1]")["position"],
              RunResult::object(r.snapshot("dragged"), kFollower + "[1]")["position"])
        << "the far follower waits on";
    EXPECT_LT(z(r.snapshot("dragged"), kFollower), 7) << "after the drag it comes";
}

TEST(FollowerScenario, AFollowerStandingByDoesNotBlockTheHero) {
    // Standing by 1.5 units ahead, right in the hero's way.
    RunResult r = sl::test::runScenario(inLevel11(std::string(kFirstDrag) + ", " + place(kHero, 10, 3) + ", " +
                                                 place(kFollower, 10, 4.5) + R"(, {"frames": 2}, {"dump": "before"},
        {"frames": 16, "joystick": [0, 1]}, {"dump": "after"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(pose(r.snapshot("before"), "isIdle"), true);
    EXPECT_NEAR(z(r.snapshot("after"), kHero) - z(r.snapshot("before"), kHero), 9.5 * 16 / 40, 1e-3)
        << "the hero runs on through it at full speed";
}

TEST(FollowerScenario, JoinsTheFinishOnceWithinTwoUnits) {
    // The hero runs its finish route to the goal past the exit; the follower
    // waits behind it (slower than the hero, it cannot catch up), then is put
    // 8 units behind it and runs after it.
    RunResult r = sl::test::runScenario(inLevel11(std::string(kFirstDrag) + ", " + place(kFollower, 10, 0.8) +
                                                 R"(, {"set": {"path": "FixedObjects/Player"}, "field": "finish", "value": true},
        {"seconds": 1.5}, )" + place(kFollower, 10, 37) +
                                                 R"(, {"frames": 2}, {"dump": "behind"},
        {"until": {"path": ")" + kFollower + R"("}, "field": "state", "equals": "finish", "max_seconds": 4},
        {"dump": "joined"}, {"seconds": 1.0}, {"dump": "after"})"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& behind = r.snapshot("behind");
    ASSERT_EQ(RunResult::field(behind, kHero, "movement", "finish"), true);
    EXPECT_GT(RunResult::field(behind, kFollower, "Players", "distance").get<double>(), 2);
    EXPECT_EQ(RunResult::object(behind, kFollower)["layer"], "ally");
    EXPECT_EQ(pose(behind, "isWalking"), true);
    EXPECT_EQ(pose(behind, "isFinish"), false);
    const auto& joined = r.snapshot("joined");
    EXPECT_LE(RunResult::field(joined, kFollower, "Players", "distance").get<double>(), 2);
    EXPECT_EQ(RunResult::object(joined, kFollower)["layer"], "unpicked");
    EXPECT_EQ(pose(joined, "isFinish"), true);
    EXPECT_EQ(pose(joined, "isWalking"), false);
    // It stays where it stopped: from 8 units/s at 40 units/s² the agent brakes within 0.8 units.
    EXPECT_NEAR(z(r.snapshot("after"), kFollower), z(joined, kFollower), 0.85);
}

}  // namespace
}  // namespace game
