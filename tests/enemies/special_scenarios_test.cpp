// The boss level in the real game scene: one special enemy kept of three, its
// flight after hits, its death, its fan of three bullets and its walk after
// the exit. The scripts live in tests/scenarios/boss_*.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/CallerLine.h"
#include "support/Runner.h"

namespace game {
namespace {

using nlohmann::json;
using sl::test::RunResult;

// Each test here plays one scripted scenario through runScenario, stops if the run's exit status
// is not 0, and then judges the game from named JSON snapshots taken along the way. keptBoss turns
// a snapshot into the path of the active special enemy, and that path is the key for its fields,
// its child objects and its other components in later snapshots. The tests share no run: each one
// starts its own. BossFan builds its script in code, because the distance to the hero changes from
// case to case.
const std::string kSpecials = "SahneLeveli/bosslevel/AllAgents/SpecialEnemies";

// The path of the special enemy the hub kept (the one active candidate).
std::string keptBoss(const json& snapshot, SL_CALLER) {
    SL_TRACE_CALLER;
    std::string kept;
    for (const auto& o : snapshot["objects"]) {
        const std::string path = o["path"];
        // rfind with position 0 is a prefix test, so Special0, Special1 and Special2 match alike.
        // The size test comes before substr because size() is unsigned: for a path shorter than
        // the five characters of "/Boss", size() - 5 would wrap round and substr would throw. The
        // state tested is active_in_hierarchy, so a Boss whose SpecialN parent is switched off
        // does not count as kept.
        if (path.rfind(kSpecials + "/Special", 0) == 0 && path.size() > 5 && path.substr(path.size() - 5) == "/Boss" &&
            o["active_in_hierarchy"] == true) {
            // This expectation does not stop the loop: with two active candidates the failure is
            // recorded and the later path is the one returned.
            EXPECT_TRUE(kept.empty()) << "a second special enemy is active: " << path;
            kept = path;
        }
    }
    // Empty when no candidate is active. That is not a failure here, so a test that would
    // otherwise look up children of an empty path asserts on it first.
    return kept;
}

// Fixes the component to the special enemy's own script. Values of its NavMeshAgent, Animator or
// Slider need RunResult::field with that component's name instead.
const json& field(const json& snapshot, const std::string& path, const std::string& name) {
    return RunResult::field(snapshot, path, "specialenemy", name);
}

// Positions are arrays of x, y, z. Index 1, the height, is left out, so a difference in height
// between two objects does not count as distance.
float distance2d(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

TEST(BossLevel, ShowsExactlyOneSpecialEnemyAmongItsThreeCandidates) {
    RunResult r = sl::test::runScenario("boss_one_special.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& s = r.snapshot("start");
    const std::string boss = keptBoss(s);
    ASSERT_FALSE(boss.empty());
    int candidates = 0, active = 0;
    for (int i = 0; i < 3; ++i) {
        // The loop looks at the SpecialN group objects and their own "active" flag, whereas
        // keptBoss looks at the Boss below them. The two views must agree on one.
        const json& c = RunResult::object(s, kSpecials + "/Special" + std::to_string(i));
        ASSERT_TRUE(c.is_object());
        ++candidates;
        active += c["active"] == true ? 1 : 0;
    }
    EXPECT_EQ(candidates, 3);
    EXPECT_EQ(active, 1);
    // The hub keeps two counts: special enemies apart, and enemies in total. The boss is part of
    // both, which gives 1 here and 3 + 1 = 4 below.
    EXPECT_EQ(RunResult::field(s, "FixedObjects", "FixedObjects", "specialenemycounts"), 1);
    EXPECT_EQ(RunResult::field(s, "FixedObjects", "FixedObjects", "enemycounts"), 4) << "three guards and the boss";
    EXPECT_EQ(RunResult::object(s, boss)["tag"], "specialenemy");
    EXPECT_EQ(field(s, boss, "HP"), 5);
    EXPECT_GE(field(s, boss, "runpoints").size(), 3u);
}

TEST(BossLevel, HitLeavingThreeHitPointsSendsItRunningToItsNextFleePoint) {
    RunResult r = sl::test::runScenario("boss_flee.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& before = r.snapshot("before");
    const json& hit = r.snapshot("hit");
    const json& away = r.snapshot("away");
    const std::string boss = keptBoss(before);
    ASSERT_FALSE(boss.empty());
    // The boss starts with 5 hit points, so 3 left means that this snapshot follows the loss of
    // two.
    EXPECT_EQ(field(hit, boss, "HP"), 3);
    EXPECT_EQ(field(hit, boss, "run"), true);
    EXPECT_EQ(field(hit, boss, "runpointIndex"), 1);
    // The bar is compared as a difference between the two snapshots, so the test does not depend
    // on the value the slider starts from.
    EXPECT_NEAR(RunResult::field(before, boss + "/HPBar/Bar", "Slider", "value").get<float>() -
                    RunResult::field(hit, boss + "/HPBar/Bar", "Slider", "value").get<float>(),
                0.3f, 1e-4f);
    EXPECT_NEAR(RunResult::field(away, boss, "NavMeshAgent", "speed").get<float>(), 9.4f, 1e-4f);
    EXPECT_EQ(RunResult::field(away, boss, "Animator", "state"), "flee");
    // The snapshot stores the flee points as object paths. Entry 1 is the one runpointIndex was
    // just found to name, and its path leads to the position the boss has to reach.
    const std::string point = field(hit, boss, "runpoints")[1];
    const json& target = RunResult::object(hit, point)["position"];
    // The target comes from the "hit" snapshot and the boss from the later "there", since the run
    // between them takes time.
    EXPECT_LT(distance2d(RunResult::object(r.snapshot("there"), boss)["position"], target), 1.2f)
        << "ran round the cover to flee point 1";
}

TEST(BossLevel, RepeatedHitsWalkFourFleePointsOneTwoThreeTwoThree) {
    RunResult r = sl::test::runScenario("boss_flee_sequence.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string boss = keptBoss(r.snapshot("hit1"));
    // The expected sequence holds only for a list of four, so the length is pinned first. With
    // three points the index would stay at 2 after the second hit.
    ASSERT_EQ(field(r.snapshot("hit1"), boss, "runpoints").size(), 4u);
    std::vector<int> sequence;
    for (int i = 1; i <= 5; ++i) sequence.push_back(field(r.snapshot("hit" + std::to_string(i)), boss, "runpointIndex"));
    // Index 0 does not occur: the first hit already moves on to 1, and after the last point, 3,
    // the walk returns to 2.
    EXPECT_EQ(sequence, (std::vector<int>{1, 2, 3, 2, 3}));
}

TEST(BossLevel, FiveHitsOfOneKillItOnceWithItsEffectAndItIsGoneTwoSecondsLater) {
    RunResult r = sl::test::runScenario("boss_death.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string boss = keptBoss(r.snapshot("start"));
    ASSERT_FALSE(boss.empty());
    std::vector<int> counts;
    // The total enemy count is read after each hit, not just at the end, so a drop that comes too
    // early or happens twice shows up in the sequence. It starts at 4, three guards and the boss.
    for (int i = 1; i <= 5; ++i)
        counts.push_back(RunResult::field(r.snapshot("hit" + std::to_string(i)), "FixedObjects", "FixedObjects",
                                          "enemycounts"));
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 4, 4, 3})) << "the count drops once, at the fifth hit";
    const json& dead = r.snapshot("falling");
    EXPECT_EQ(field(dead, boss, "die"), true);
    EXPECT_EQ(RunResult::object(dead, boss)["tag"], "Untagged");
    EXPECT_EQ(RunResult::object(dead, boss)["layer"], "picked");
    EXPECT_EQ(RunResult::object(dead, boss + "/ucgen")["active"], false);
    const json& effect = RunResult::object(dead, "boss_death");
    ASSERT_TRUE(effect.is_object()) << "the death effect is copied where it fell";
    EXPECT_EQ(effect["active"], true);
    // The effect is measured against where the boss stood at the fatal fifth hit, because the body
    // may have moved by the "falling" snapshot. Half a unit is allowed.
    EXPECT_LT(distance2d(effect["position"], RunResult::object(r.snapshot("hit5"), boss)["position"]), 0.5f);
    // This check and the next bracket the moment of deactivation: still active in one snapshot,
    // inactive in the following one.
    EXPECT_EQ(RunResult::object(r.snapshot("before gone"), boss)["active"], true);
    EXPECT_EQ(RunResult::object(r.snapshot("gone"), boss)["active"], false) << "deactivated 2 s after its death";
    // Deactivating the body must not count the death again, so the total is still 3.
    EXPECT_EQ(RunResult::field(r.snapshot("gone"), "FixedObjects", "FixedObjects", "enemycounts"), 3);
}

// The yaw of a flat direction, in degrees (0 along +z, 90 along +x).
float yaw(float dx, float dz) { return std::atan2(dx, dz) * 180.0f / 3.14159265f; }

TEST(BossLevel, OneVolleyIsThreeBulletsTurnedMinus35ZeroAnd35AndASecondWithinTheCooldownIsNone) {
    RunResult r = sl::test::runScenario("boss_volley.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& fired = r.snapshot("fired");
    const std::string boss = keptBoss(fired);
    const json& muzzle = RunResult::object(fired, boss + "/Muzzle/Destination")["position"];
    // It faced the hero to fire. Each bullet's heading is read from its own motion over the next frame,
    // since the enemy may already be turning away to flee.
    const json& at = RunResult::object(fired, boss)["position"];
    const json& hero = RunResult::object(fired, "FixedObjects/Player")["position"];
    // The expected heading is worked out from the two positions rather than read from the boss's
    // rotation. A hero straight towards -z gives atan2(0, -d), which is 180 degrees.
    const float facing = yaw(hero[0].get<float>() - at[0].get<float>(), hero[2].get<float>() - at[2].get<float>());
    std::vector<float> turns;
    for (const char* b : {"SpecialBullet", "SpecialBullet[1]", "SpecialBullet[2]"}) {
        const json& o = RunResult::object(fired, b);
        // The same bullet one snapshot later. Both have to be active, or the difference of their
        // positions would not be a flight direction.
        const json& next = RunResult::object(r.snapshot("flying"), b);
        ASSERT_EQ(o["active"], true) << b;
        ASSERT_EQ(next["active"], true) << b;
        const float dx = next["position"][0].get<float>() - o["position"][0].get<float>();
        const float dz = next["position"][2].get<float>() - o["position"][2].get<float>();
        // Both yaws lie between -180 and 180, so their difference can leave that range and is
        // wrapped back by the loops below. With facing 180 and a bullet heading of -145 the
        // difference is -325, which becomes 35.
        float t = yaw(dx, dz) - facing;
        while (t > 180) t -= 360;
        while (t < -180) t += 360;
        turns.push_back(t);
    }
    // The names of the bullets say nothing about which way each one turned. Sorted, the entries
    // are the left, middle and right turn, about -35, 0 and 35.
    std::sort(turns.begin(), turns.end());
    // The middle bullet gets a wide tolerance because facing is taken from the boss's position,
    // while the gaps below are tight because facing cancels out of them. Turns of -31, 4 and 39
    // pass: the middle is within 15 and both gaps are 35.
    EXPECT_NEAR(turns[1], 0, 15.0f) << "the middle bullet flies at the hero";
    EXPECT_NEAR(turns[1] - turns[0], 35, 2.5f);
    EXPECT_NEAR(turns[2] - turns[1], 35, 2.5f);
    // The second AttackPlayer 0.5 s later launches nothing: every bullet flew on, none went back to the muzzle.
    for (const char* b : {"SpecialBullet", "SpecialBullet[1]", "SpecialBullet[2]"}) {
        const json& early = RunResult::object(fired, b)["position"];
        const json& later = RunResult::object(r.snapshot("again"), b);
        if (later["active"] != true) continue;  // parked on a wall: not relaunched either
        // A relaunched bullet would start again at the muzzle and so be nearer to it than before.
        // Growing distance shows that it is still on its first flight.
        EXPECT_GT(distance2d(later["position"], muzzle), distance2d(early, muzzle)) << b;
    }
    // The flag is still set in "again" and cleared by "rearmed", so the refused second volley lies
    // inside the cooldown.
    EXPECT_EQ(field(r.snapshot("again"), boss, "alreadyAttacked"), true);
    EXPECT_EQ(field(r.snapshot("rearmed"), boss, "alreadyAttacked"), false);
    EXPECT_EQ(field(r.snapshot("rearmed"), boss, "run"), true) << "after every volley it flees";
}

TEST(BossLevel, AfterTheExitIsReachedItWalksItsWaypointsWithTheGunShown) {
    RunResult r = sl::test::runScenario("boss_after_exit.json");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& a = r.snapshot("walking");
    const json& b = r.snapshot("walked");
    const std::string boss = keptBoss(a);
    // Gun and axe hang from the same holder in the right hand, so the test checks both flags: one
    // shown, the other hidden.
    EXPECT_EQ(RunResult::object(b, boss + "/Model/armature/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/"
                                          "hand_R/holder/gun")["active"],
              true);
    EXPECT_EQ(RunResult::object(b, boss + "/Model/armature/hips/spine/chest/upperChest/shoulder_R/arm_R/forearm_R/"
                                          "hand_R/holder/axe")["active"],
              false);
    EXPECT_EQ(RunResult::field(b, boss, "Animator", "parameters")["slowwalking"], true);
    const json& velocity = RunResult::field(b, boss, "NavMeshAgent", "velocity");
    // Speed over the floor, without the vertical part: components of 1.2 and 1.2 give about 1.7
    // and pass.
    EXPECT_GT(std::hypot(velocity[0].get<float>(), velocity[2].get<float>()), 1.5f) << "walking, not standing";
    // The two snapshots must fall on different legs of the walk. If the index had come back to the
    // same number in between, this would fail although the boss walked.
    EXPECT_NE(field(a, boss, "waypointIndex"), field(b, boss, "waypointIndex")) << "on to the next waypoint";
}

// The fan reaches the hero wherever the boss fires at it: each range places
// the boss and the hero on open floor of the arena (between the cover block
// at the hall's mouth and the two behind the boss), one volley is taken, and
// the hero has lost one hit point a second later (a volley hurts once).
struct FanRange {
    // Becomes the suffix of the test's name. GoogleTest accepts only letters, digits and
    // underscores there, hence far_8_5 for 8.5.
    const char* name;
    // Distance between boss and hero along z.
    float units;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FanRange. Without it a failing case would be printed as raw bytes.
void PrintTo(const FanRange& range, std::ostream* os) { *os << range.units << " units"; }

class BossFan : public ::testing::TestWithParam<FanRange> {};

TEST_P(BossFan, OneVolleyAtThisRangeHurtsTheHero) {
    const float d = GetParam().units;
    // nlohmann reads a braced list of pairs that start with a string as an object and other lists
    // as an array, so the doubled braces matter: each step is an object inside the "steps" array.
    // The boss stands at z 33.5 and the hero at 33.5 - d, which is 30.5, 27.5 or 25. AttackPlayer
    // is called directly, so the volley does not wait for the boss to decide on it.
    const json script = {
        {"prefs", {{"LevelId", 5}}},
        {"steps",
         {{{"seconds", 1.0}},
          {{"place", {{"component", "specialenemy"}}}, {"position", {10, 0, 33.5}}},
          {{"place", {{"path", sl::test::kHero}}}, {"position", {10, 0, 33.5 - d}}},
          {{"frames", 2}},
          {{"dump", "aim"}},
          {{"call", {{"component", "specialenemy"}}}, {"operation", "AttackPlayer"}},
          {{"seconds", 1.0}},
          {{"dump", "after"}}}}};
    // The script goes in as JSON text here, not as the name of a scenario file.
    RunResult r = sl::test::runScenario(script.dump());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const json& aim = r.snapshot("aim");
    const std::string boss = keptBoss(aim);
    ASSERT_FALSE(boss.empty());
    // Two frames have passed since both were placed, so a drift of up to 0.4 is accepted. A larger
    // one would mean the case no longer tests its range.
    EXPECT_NEAR(distance2d(RunResult::object(aim, boss)["position"], RunResult::object(aim, sl::test::kHero)["position"]),
                d, 0.4f);
    EXPECT_EQ(RunResult::field(aim, sl::test::kHero, "movement", "HP"), 8);
    // Exactly 7, not merely less than 8: three bullets are launched, but a volley may take one
    // point only.
    EXPECT_EQ(RunResult::field(r.snapshot("after"), sl::test::kHero, "movement", "HP"), 7)
        << "the fan reached the hero " << d << " units away";
}

INSTANTIATE_TEST_SUITE_P(Ranges, BossFan,
                         ::testing::Values(FanRange{"close_3", 3.0f}, FanRange{"middle_6", 6.0f},
                                           FanRange{"far_8_5", 8.5f}),
                         [](const ::testing::TestParamInfo<FanRange>& range) { return std::string(range.param.name); });

}  // namespace
}  // namespace game
