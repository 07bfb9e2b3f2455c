// Guards in the real game scene: they wait for the first drag, then the hero
// walks up to one and shoots it down.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;

// Full scene paths double as snapshot keys, so renaming or moving a node in the level breaks these
// tests. The pair covers a standing guard type and a runner.
const char* kGuard0 = "SahneLeveli/level1/AllAgents/Guards/Guard0/Enemynormal";
const char* kGuard1 = "SahneLeveli/level1/AllAgents/Guards/Guard1/Enemyrunner";

// The script sends no joystick or pointer input. Positions two seconds apart must be equal to the
// last digit, so even a slow drift fails, and the animator must agree that the guard is idle.
TEST(GuardScenario, BeforeTheFirstDragEveryGuardWaitsInPlace) {
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": 1}, "steps": [{"seconds": 1.0}, {"dump": "a"}, {"seconds": 2.0}, {"dump": "b"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (const char* guard : {kGuard0, kGuard1}) {
        EXPECT_EQ(RunResult::object(r.snapshot("a"), guard)["position"], RunResult::object(r.snapshot("b"), guard)["position"]);
        EXPECT_EQ(RunResult::field(r.snapshot("b"), guard, "Animator", "parameters")["waitidle"], true) << guard;
        EXPECT_EQ(RunResult::field(r.snapshot("b"), guard, "Animator", "parameters")["isWalking"], false) << guard;
    }
}

// The hero walks for 0.9 s, then the script waits up to 4 s for the count to fall from 3 to 2. It
// dumps "hit" at that point, not after a fixed time, so the exact moment of the kill doesn't
// matter.
TEST(GuardScenario, TheHeroShootsANearGuardDownAndTheCountDrops) {
    // The stand-off zone in front of this guard is shrunk away: this is the open fight.
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": 1}, "steps": [{"seconds": 1.0}, {"dump": "start"},
        {"set": {"path": "SahneLeveli/level1/Hazards/StandOffZone"}, "field": "size", "value": [0.01, 0.01, 0.01]},
        {"seconds": 0.9, "joystick": [-0.4, 0.92]},
        {"until": {"path": "FixedObjects"}, "field": "enemycounts", "equals": 2, "max_seconds": 4},
        {"dump": "hit"}, {"seconds": 2.6}, {"dump": "gone"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(RunResult::field(r.snapshot("start"), "FixedObjects", "FixedObjects", "enemycounts"), 3);
    // Read as soon as the count has dropped: the guard must already have lost its tag and changed
    // layer while its body is still falling.
    const auto& hit = RunResult::object(r.snapshot("hit"), kGuard0);
    EXPECT_EQ(hit["tag"], "Untagged");
    EXPECT_EQ(hit["layer"], "picked");
    EXPECT_EQ(RunResult::field(r.snapshot("hit"), kGuard0, "enemy", "die"), true);
    EXPECT_EQ(RunResult::object(r.snapshot("gone"), kGuard0)["active"], false) << "deactivated 2.5 s after it fell";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Makes the same walk as the open fight but leaves the zone at full size. The dumps follow one
// cycle: arrival in cover, 1.2 s with the pointer held, then half a second after release.
TEST(GuardScenario, StandOffZonePutsTheHeroInCoverAndTheGuardGetsSixHitPoints) {
    RunResult r = sl::test::runScenario(R"({"prefs": {"LevelId": 1}, "steps": [{"seconds": 1.0},
        {"seconds": 0.9, "joystick": [-0.4, 0.92]}, {"seconds": 0.5}, {"dump": "zone"},
        {"pointer": "down"}, {"seconds": 1.2}, {"dump": "shooting"}, {"pointer": "up"}, {"seconds": 0.5}, {"dump": "cover"}]})");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& zone = r.snapshot("zone");
    EXPECT_EQ(RunResult::field(zone, "FixedObjects/Player", "movement", "area"), true);
    // The two cameras are swapped, so both are checked; leaving them active together would also be
    // wrong.
    EXPECT_EQ(RunResult::object(zone, "CameraRig/ZoomCamera")["active"], true);
    EXPECT_EQ(RunResult::object(zone, "CameraRig/MainCamera")["active"], false);
    // The cover camera frames the hero in cover and the guard it faces: both lie
    // well inside its view, the hero near.
    {
        auto vec = [](const nlohmann::json& j) { return sl::Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()); };
        const auto& cam = RunResult::object(zone, "CameraRig/ZoomCamera");
        const sl::Vec3 at = vec(cam["position"]);
        // Turns the camera's Euler angles into a view direction by rotating +z, the forward axis.
        const sl::Vec3 forward = sl::math::euler(vec(cam["rotation"])) *
                                 sl::Vec3(0, 0, 1);
        // Raised by 1 unit, as is the guard below, so the angles are measured to the body rather
        // than to the feet.
        const sl::Vec3 hero = vec(RunResult::object(zone, "FixedObjects/Player")["position"]) + sl::Vec3(0, 1, 0);
        const sl::Vec3 guard = vec(RunResult::object(zone, kGuard0)["position"]) + sl::Vec3(0, 1, 0);
        EXPECT_LT(glm::distance(at, hero), 7.0f);
        // 28 degrees either side of the view direction makes a cone 56 degrees wide. Both figures
        // must fall inside it, while only the hero has a distance limit.
        EXPECT_LT(sl::math::angle(forward, hero - at), 28.0f) << "the hero is in the picture";
        EXPECT_LT(sl::math::angle(forward, guard - at), 28.0f) << "the guard is in the picture";
    }
    EXPECT_EQ(RunResult::field(zone, "FixedObjects/JoystickCanvas", "Canvas", "sortingOrder"), 1);
    // Picks the component by position, so this relies on the one to be disabled staying first on
    // the canvas object.
    EXPECT_EQ(RunResult::object(zone, "FixedObjects/JoystickCanvas")["components"][0]["enabled"], false);
    EXPECT_EQ(RunResult::field(r.snapshot("shooting"), "Menu/MenuCanvas/HintText", "TextMeshProUGUI", "text"),
              "RELEASE & TAKE COVER !");
    // The zone gives the guard 6 hit points, so anything lower means at least one shot landed
    // while the pointer was down.
    EXPECT_LT(RunResult::field(r.snapshot("shooting"), kGuard0, "enemy", "HP").get<int>(), 6) << "the hero fires from cover";
    EXPECT_EQ(RunResult::field(r.snapshot("cover"), "Menu/MenuCanvas/HintText", "TextMeshProUGUI", "text"), "TAB & SHOOT !");
    // Releasing the pointer must bring back the first hint and return the hero to the "stand"
    // state, ready for another round of shots.
    EXPECT_EQ(RunResult::field(r.snapshot("cover"), "FixedObjects/Player", "Animator", "state"), "stand");
}

}  // namespace
}  // namespace game
