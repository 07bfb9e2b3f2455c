// Doors, the exit door, floor buttons, breakable props and spinners in the
// real game scene (and the props bench scene for bullets), driven by the
// scenario scripts in tests/scenarios/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/Runner.h"

namespace game {
namespace {

using sl::test::RunResult;
using Json = nlohmann::json;

// Fetches the live parameter values of the Animator at `path`, keyed by parameter name. A test can
// index the result directly, as in `animator(snap, door)["Dooropen"]`, and compare it with a plain
// bool.
const Json& animator(const Json& snapshot, const std::string& path) {
    return RunResult::field(snapshot, path, "Animator", "parameters");
}
// Copies the state name out as a string, so it can be compared with a literal and kept after the
// snapshot is gone. The JSON conversion throws if the value isn't a string.
std::string state(const Json& snapshot, const std::string& path) {
    return RunResult::field(snapshot, path, "Animator", "state");
}
bool active(const Json& snapshot, const std::string& path) { return RunResult::object(snapshot, path)["active"]; }
// Hands back a reference to the [x, y, z] array rather than a copy. Tests here hold their
// RunResult in a local until they end, and compare whole arrays for exact equality or pick one
// axis by index.
const Json& position(const Json& snapshot, const std::string& path) {
    return RunResult::object(snapshot, path)["position"];
}

// Runs two round trips because a single one can't show that the door's parameters are reset. If
// Dooropen or Doorclose stayed set after the first exit, the checks at "in2" or "out2" would fail.
TEST(DoorScenario, OpensOnEntryAndClosesOnExitTwiceInARow) {
    RunResult r = sl::test::runScenario("door_twice.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string door = "SahneLeveli/level2/Props/Door";
    EXPECT_EQ(state(r.snapshot("closed"), door), "closed");
    EXPECT_EQ(animator(r.snapshot("closed"), door)["Doorstart"], true);
    for (const char* in : {"in1", "in2"}) {
        EXPECT_EQ(state(r.snapshot(in), door), "open") << in;
        // Both flags are checked at each stop because they must be opposites. A door with the two
        // set together could still show the right state for a moment.
        EXPECT_EQ(animator(r.snapshot(in), door)["Dooropen"], true) << in;
        EXPECT_EQ(animator(r.snapshot(in), door)["Doorclose"], false) << in;
    }
    for (const char* out : {"out1", "out2"}) {
        // After an exit the state is "close", while the untouched door at the start is in
        // "closed". They are different animator states, so the two names can't be swapped.
        EXPECT_EQ(state(r.snapshot(out), door), "close") << out;
        EXPECT_EQ(animator(r.snapshot(out), door)["Dooropen"], false) << out;
        EXPECT_EQ(animator(r.snapshot(out), door)["Doorclose"], true) << out;
    }
    // The hero really went through: beyond the door, then back behind it.
    EXPECT_GT(position(r.snapshot("out1"), "FixedObjects/Player")[2].get<double>(), 7.6);
    // The hero ends the first trip at z above 7.6 and the second below 4.4, so the door is crossed
    // once from each side and has to react to both directions.
    EXPECT_LT(position(r.snapshot("out2"), "FixedObjects/Player")[2].get<double>(), 4.4);
}

// Follows the chain from enemy count to hero flag to door animator. The door stays shut while even
// one enemy is left, which is why "one left" is dumped separately from "enemies left".
TEST(ExitDoorScenario, FollowsTheHeroFlagOnceTheCountReachesZeroAndCarriesTheLabel) {
    RunResult r = sl::test::runScenario("exit_door_opens.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string exit = "SahneLeveli/level0/Exit/ExitDoor";
    for (const char* label : {"enemies left", "one left"}) {
        EXPECT_EQ(state(r.snapshot(label), exit), "closed") << label;
        EXPECT_EQ(animator(r.snapshot(label), exit)["Doorclose"], true) << label;
    }
    // The hub sets the flag in the frame the count reaches 0 and the door follows in the same frame tick.
    const auto& zero = r.snapshot("count 0");
    EXPECT_EQ(RunResult::field(zero, "FixedObjects/Player", "movement", "dooropen"), true);
    // Only the parameter is checked in the "count 0" dump. The animator state is read from the
    // later "open" dump, so the test doesn't demand that the state has changed in the same frame.
    EXPECT_EQ(animator(zero, exit)["Dooropen"], true);
    EXPECT_EQ(state(r.snapshot("open"), exit), "open");
    // The label (the counter's frame) hangs at the door's marker, child 0 of child 0.
    EXPECT_EQ(position(r.snapshot("enemies left"), "FixedObjects/EnemyCounterFrame"),
              position(r.snapshot("enemies left"), exit + "/Frame/LabelMarker"));
    EXPECT_FALSE(active(zero, "FixedObjects/EnemyCounterFrame")) << "the hub hides it at 0";
}

// The two buttons sit on an even and an odd level, which decides what they drive: a sliding door
// on level 4, a laser on level 3. Each test also checks that the other device is hidden.
const std::string kButton4 = "SahneLeveli/level4/Props/FloorButton";
const std::string kButton3 = "SahneLeveli/level3/Props/FloorButton";

TEST(FloorButtonScenario, OnAnEvenLevelTheDoorSlidesOpenAfterItsDelayAndStays) {
    RunResult r = sl::test::runScenario("button_door.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto& start = r.snapshot("start");
    EXPECT_EQ(RunResult::field(start, kButton4, "electricbutton", "currentlevel"), 4);
    EXPECT_TRUE(active(start, kButton4 + "/SlideDoor"));
    EXPECT_FALSE(active(start, kButton4 + "/LaserTrack/Laser"));
    EXPECT_TRUE(active(start, kButton4 + "/ButtonUp"));
    EXPECT_FALSE(active(start, kButton4 + "/ButtonDown"));

    // Both end points are read from the scene instead of being written as numbers, so moving the
    // door or its DoorOpenPlace marker in the level doesn't break the test, provided the door
    // still opens toward larger x.
    const Json closed = position(start, kButton4 + "/SlideDoor");
    const Json open = position(start, kButton4 + "/DoorOpenPlace");
    EXPECT_TRUE(active(r.snapshot("on"), kButton4 + "/ButtonDown"));
    EXPECT_FALSE(active(r.snapshot("on"), kButton4 + "/ButtonUp"));
    EXPECT_EQ(position(r.snapshot("on 0.2 s"), kButton4 + "/SlideDoor"), closed) << "still waiting for smoothness";
    // Samples the slide along x alone. At 0.2 s the door is still exactly at its start, at 0.6 s
    // strictly between the ends, and at 1.6 s exactly on the marker. The last check is exact, so a
    // slide that only creeps close to its target would fail.
    const double mid = position(r.snapshot("on 0.6 s"), kButton4 + "/SlideDoor")[0];
    EXPECT_GT(mid, closed[0].get<double>());
    EXPECT_LT(mid, open[0].get<double>());
    EXPECT_EQ(position(r.snapshot("on 1.6 s"), kButton4 + "/SlideDoor"), open);
    const auto& off = r.snapshot("off");
    EXPECT_EQ(position(off, kButton4 + "/SlideDoor"), open) << "the door stays open";
    EXPECT_TRUE(active(off, kButton4 + "/ButtonUp"));
    EXPECT_EQ(RunResult::field(off, kButton4, "electricbutton", "laserbool"), false);
}

TEST(FloorButtonScenario, OnAnOddLevelACrossingMovesTheLaserALittleThenHidesItForGood) {
    RunResult r = sl::test::runScenario("button_laser.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string laser = kButton3 + "/LaserTrack/Laser";
    const auto& start = r.snapshot("start");
    EXPECT_EQ(RunResult::field(start, kButton3, "electricbutton", "currentlevel"), 3);
    EXPECT_TRUE(active(start, laser));
    EXPECT_FALSE(active(start, kButton3 + "/SlideDoor"));
    // The starting x is kept because the laser's shift is measured against it in the "crossed"
    // dump, where the laser is already inactive. Inactive objects still appear in a snapshot with
    // their position.
    const double x0 = position(start, laser)[0];
    // The full slide is 10 local units of a track squeezed to 0.32: 3.2 aside.
    const double moved = position(r.snapshot("crossed"), laser)[0].get<double>() - x0;
    EXPECT_GT(moved, 0.01);
    // 3.2 * 0.9 is 2.88, so the laser has to be hidden before it gets through nine tenths of its
    // slide. The lower limit of 0.01 shows that it had started to move at all.
    EXPECT_LT(moved, 3.2 * 0.9);
    EXPECT_FALSE(active(r.snapshot("crossed"), laser));
    EXPECT_FALSE(active(r.snapshot("crossed back"), laser)) << "stepping on again never brings it back";
    EXPECT_FALSE(active(r.snapshot("crossed back"), kButton3 + "/SlideDoor"));
}

// The pieces of the bench barrel whose state tells intact from broken.
struct BarrelView {
    bool intactShown;
    // Entry k here, in `layers` and in `positions` describes the same piece, in snapshot order.
    // Tests rely on that order when they index by k or compare two views.
    std::vector<bool> childActive;
    std::vector<std::string> layers;
    // Starts as an empty array, so a view without pieces holds [] and not null.
    Json positions = Json::array();
};
// Collects the direct children of the Pieces node and nothing deeper. The root is a full scene
// path, so the same helper serves the bench barrel and the one in level 2.
BarrelView barrel(const Json& snapshot, const std::string& root) {
    BarrelView v{active(snapshot, root + "/Intact"), {}, {}};
    for (const auto& o : snapshot["objects"]) {
        const std::string path = o["path"];
        const std::string prefix = root + "/Pieces/";
        // The rfind at position 0 is a starts-with test, and the find rejects a further slash. For
        // root "Barrel", "Barrel/Pieces/Stave0" is kept, while a path such as
        // "Barrel/Pieces/Stave0/Part" is dropped.
        if (path.rfind(prefix, 0) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
        v.childActive.push_back(o["active"]);
        v.layers.push_back(o["layer"]);
        v.positions.push_back(o["position"]);
    }
    return v;
}

TEST(BreakableScenario, ABarrelShowsOnlyItsFirstThreePiecesUntilItBreaks) {
    RunResult r = sl::test::runScenario("prop_bullet.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const BarrelView intact = barrel(r.snapshot("intact"), "Barrel");
    // With three pieces or fewer the loop below would not meet a hidden one, so the test stops
    // here instead of passing without checking that.
    ASSERT_GT(intact.childActive.size(), 3u);
    EXPECT_EQ(RunResult::object(r.snapshot("intact"), "Barrel/Pieces/barrel_instact")["active"], true);
    for (size_t k = 0; k < intact.childActive.size(); ++k) EXPECT_EQ(intact.childActive[k], k < 3) << k;
    EXPECT_TRUE(intact.intactShown);
}

TEST(BreakableScenario, ABulletBreaksAPropOnceAndItsPiecesSettleOutOfTheWay) {
    RunResult r = sl::test::runScenario("prop_bullet.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const BarrelView broken = barrel(r.snapshot("broken"), "Barrel");
    EXPECT_FALSE(broken.intactShown);
    for (size_t k = 0; k < broken.childActive.size(); ++k) {
        EXPECT_TRUE(broken.childActive[k]) << k;
        EXPECT_EQ(broken.layers[k], "bulletignore") << k;
    }
    EXPECT_EQ(RunResult::field(r.snapshot("broken"), "Barrel", "Rigidbody", "detectCollisions"), false);
    // Looks through the component list by type and ignores the other components, since the stave's
    // collider has no fixed place in that list.
    for (const auto& c : RunResult::object(r.snapshot("broken"), "Barrel/Pieces/Stave0")["components"])
        if (c["type"] == "BoxCollider") {
            EXPECT_EQ(c["enabled"], false) << "nothing bumps into the debris";
        }
    // The crate's bullet breaks the crate and leaves the broken barrel as it was.
    const auto& later = r.snapshot("crate broken");
    EXPECT_FALSE(active(later, "Crate/Intact"));
    EXPECT_TRUE(active(later, "Crate/Pieces/Debris"));
    // Piece positions are compared exactly with the earlier dump, so the second bullet must not
    // nudge the barrel's debris even slightly.
    EXPECT_EQ(barrel(later, "Barrel").positions, broken.positions);
}

// Compares two separate runs at the same label. Positions must match exactly, which needs the
// simulation to be repeatable and the second hit to add no extra push to the pieces.
TEST(BreakableScenario, TwoBulletsInOnePhysicsStepGiveTheSameResultAsOne) {
    RunResult one = sl::test::runScenario("prop_bullet.json");
    RunResult two = sl::test::runScenario("prop_two_bullets.json");
    ASSERT_EQ(one.status, 0) << one.stderrText;
    ASSERT_EQ(two.status, 0) << two.stderrText;
    const BarrelView a = barrel(one.snapshot("broken"), "Barrel"), b = barrel(two.snapshot("broken"), "Barrel");
    EXPECT_EQ(a.childActive, b.childActive);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.intactShown, b.intactShown);
}

TEST(BreakableScenario, TheHeroBreaksABarrelOnceAndWalksThroughItsPieces) {
    RunResult r = sl::test::runScenario("prop_hero.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string root = "SahneLeveli/level2/Props/Barrel";
    EXPECT_TRUE(barrel(r.snapshot("intact"), root).intactShown);
    EXPECT_FALSE(barrel(r.snapshot("hit"), root).intactShown);
    const BarrelView settled = barrel(r.snapshot("settled"), root);
    for (const auto& layer : settled.layers) EXPECT_EQ(layer, "bulletignore");
    // Walking back over the debris breaks nothing again: the pieces stay where they settled.
    EXPECT_EQ(barrel(r.snapshot("walked over"), root).positions, settled.positions);
}

// Angle in degrees of a point around a vertical axis at (cx, cz), with 0 along +x and 90 along +z.
// For the axis (10, 20.5), a point at x 10, z 21.5 gives atan2(1, 0), which is 90.
double yawAbout(const Json& p, double cx, double cz) {
    return std::atan2(p[2].get<double>() - cz, p[0].get<double>() - cx) * 180 / M_PI;
}
// The same measure in the x/y plane, for something that turns about an axle lying along z.
double rollAbout(const Json& p, double cx, double cy) {
    return std::atan2(p[1].get<double>() - cy, p[0].get<double>() - cx) * 180 / M_PI;
}
// Brings a difference of two angles into -180 to 180. It is needed because atan2 jumps at 180:
// turning clockwise from -170 by 70 reads as 120, and -170 - 120 = -290 wraps to 70.
double wrap(double degrees) { return std::remainder(degrees, 360.0); }

TEST(SpinnerScenario, SpinnersTurnAtTheirSpeedOnGameTimeAndStopWhenTimeIsFrozen) {
    RunResult r = sl::test::runScenario("spinners.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string tip = "SahneLeveli/level7/Props/Spinner/Head/TipA";
    const std::string paddle = "SahneLeveli/level7/Props/Wheel/Wheel/Paddle0";
    // World coordinates of the two axes. They have to agree with where the level places the
    // spinner and the wheel, or the measured angles will be wrong even when the speeds are right.
    const double spinnerX = 10, spinnerZ = 20.5, wheelX = 17.5, wheelY = 1.65;
    const auto& a = r.snapshot("a");
    const auto& b = r.snapshot("b");
    // One second of game time: the spinner 70 degrees about up (clockwise seen from above), the wheel 45 about its axle.
    EXPECT_NEAR(wrap(yawAbout(position(a, tip), spinnerX, spinnerZ) - yawAbout(position(b, tip), spinnerX, spinnerZ)),
                70, 0.5);
    // Subtracts a from b, the reverse of the spinner check, because the wheel's angle grows as it
    // turns while the spinner's clockwise turn makes its angle shrink.
    EXPECT_NEAR(wrap(rollAbout(position(b, paddle), wheelX, wheelY) - rollAbout(position(a, paddle), wheelX, wheelY)),
                45, 0.5);
    const auto& paused = r.snapshot("paused");
    const auto& still = r.snapshot("still paused");
    EXPECT_EQ(paused["time_scale"], 0);
    // Exact equality is right here: with the time scale at 0 the step must add nothing, however
    // many frames pass between the two dumps.
    EXPECT_EQ(position(paused, tip), position(still, tip));
    EXPECT_EQ(position(paused, paddle), position(still, paddle));
}

}  // namespace
}  // namespace game
