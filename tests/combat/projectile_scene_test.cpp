// The pools and the spawner in the real game scene: filled when the hub
// wakes, hero found on the first frame, and a shot that leaves the hero's
// muzzle without making or destroying anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Runner.h"

namespace game {
namespace {

using nlohmann::json;
using sl::test::RunResult;

std::vector<std::string> paths(const json& snapshot) {
    std::vector<std::string> out;
    for (const json& o : snapshot["objects"]) out.push_back(o["path"]);
    return out;
}

TEST(ProjectileScene, PoolsAreFilledAtLoadAndAShotReusesThem) {
    const std::string shoot =
        R"({"call": {"component": "spawnbullet"}, "operation": "Playershoot",
            "args": [true, {"path": "FixedObjects/Player/Muzzle"}, [0, 0, 0]]})";
    RunResult r = sl::test::runScenario(R"({"steps": [{"seconds": 1.0}, {"dump": "loaded"}, )" + shoot +
                                        R"(, {"frames": 10}, {"dump": "flying"}, )" + shoot +
                                        R"(, {"dump": "again"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& loaded = r.snapshot("loaded");
    EXPECT_EQ(RunResult::field(loaded, "FixedObjects", "spawnbullet", "Player"), "FixedObjects/Player");
    const json& hero = RunResult::field(loaded, "FixedObjects", "Objectpool", "playerpools");
    const json& guard = RunResult::field(loaded, "FixedObjects", "Objectpool", "enemypools");
    const json& special = RunResult::field(loaded, "FixedObjects", "Objectpool", "specialenemypools");
    ASSERT_EQ(hero.size(), 2u);
    EXPECT_EQ(hero[0]["playerpooledObjects"], json::array({"HeroBullet"}));
    EXPECT_EQ(hero[1]["playerpooledObjects"], json::array({"HeroBomb"}));
    EXPECT_EQ(guard[0]["enemypooledObjects"], json::array({"GuardBullet"}));
    EXPECT_EQ(special[0]["specialenemypooledObjects"],
              json::array({"SpecialBullet", "SpecialBullet[1]", "SpecialBullet[2]"}));
    for (const char* copy : {"HeroBullet", "HeroBomb", "GuardBullet", "SpecialBullet", "SpecialBullet[2]"})
        EXPECT_EQ(RunResult::object(loaded, copy)["active"], false) << copy;
    EXPECT_EQ(RunResult::object(loaded, "HeroBullet")["layer"], "picked");

    // Up the level along the hero's facing, fast enough to cross a room in a second.
    const json& flying = r.snapshot("flying");
    EXPECT_EQ(RunResult::object(flying, "HeroBullet")["active"], true);
    const json v = RunResult::field(flying, "HeroBullet", "Rigidbody", "velocity");
    EXPECT_GT(v[2].get<double>(), 30.0);
    EXPECT_NEAR(v[0].get<double>(), 0.0, 1e-3);

    // A pool of one: the next shot pulls the bullet back to the muzzle.
    const json& again = r.snapshot("again");
    EXPECT_EQ(RunResult::object(again, "HeroBullet")["position"],
              RunResult::object(again, "FixedObjects/Player/Muzzle")["position"]);
    EXPECT_EQ(paths(again), paths(loaded));  // nothing made or destroyed in play
}

}  // namespace
}  // namespace game
