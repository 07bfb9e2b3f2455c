// A special enemy's damage path, its flee points and its death count, in a small arena.
#include "combat/CombatFixture.h"
#include "combat/EnemyDamage.h"
#include "enemies/specialenemy.h"

namespace game {
namespace {

// Builds a special enemy from single components instead of its template and hurts it directly, so
// each rule can be checked right after the hit. Damage enters through damageEnemy, through a call
// by name or through DamageToEnemy, and the tests then read hit points, flee index and the hub's
// enemy count. Scene, hub and frame stepping come from CombatFixture. Each test runs two frames
// after creating the enemy and before hurting it.
class SpecialEnemies : public test::CombatFixture {
protected:
    // The flee points stand 3 units in front of `at`, 2 apart along x: for an enemy at (0, 0, 6)
    // the third is at (4, 0, 9). With `runpoints` 0 the list stays empty. The returned reference
    // belongs to an object in the scene.
    specialenemy& special(const sl::Vec3& at, int runpoints) {
        sl::GameObject& o = scene->createObject("Boss");
        o.tag = "specialenemy";
        o.setLayerByName("enemy");
        o.transform().setPosition(at);
        o.addComponent<sl::BoxCollider>().size = {1, 2, 1};
        // Kinematic, so gravity and contacts do not move it during the test.
        o.addComponent<sl::Rigidbody>().isKinematic = true;
        o.addComponent<sl::NavMeshAgent>();
        auto& s = o.addComponent<specialenemy>();
        for (int i = 0; i < runpoints; ++i) {
            sl::GameObject& p = scene->createObject("Runpoint" + std::to_string(i));
            p.transform().setPosition(at + sl::Vec3(2.0f * float(i), 0, 3));
            s.runpoints.emplace_back(&p.transform());
        }
        return s;
    }
};

TEST_F(SpecialEnemies, HitRulesAndAnimationEventsReachItByItsNameAndOperation) {
    specialenemy& s = special({0, 0, 6}, 3);
    run(2);
    ASSERT_EQ(s.HP, 5);
    // The hit rules and melee volumes go through the tag and the component.
    EXPECT_TRUE(damageEnemy(s.gameObject(), 1));
    EXPECT_EQ(s.HP, 4);
    // Templates and clip events find it by the names the game uses.
    sl::Component* byName = s.gameObject().getComponent("specialenemy");
    // The lookup by name must give the very same component, not just one of the same type.
    ASSERT_EQ(byName, &s);
    // Arguments of a call by name travel as a JSON array, here the single damage value 1. Hit
    // points go from 5 to 4 by the hit rules and to 3 by this call.
    byName->call("DamageToEnemy", sl::Json::array({1}));
    EXPECT_EQ(s.HP, 3);
    s.gameObject().tag = "enemy";  // a special enemy is never hurt as a guard
    EXPECT_FALSE(damageEnemy(s.gameObject(), 1));
    EXPECT_EQ(s.HP, 3);
}

struct FleeCase {
    const char* name;
    // Length of the flee point list, down to 0.
    int points;
    std::vector<int> sequence;  // the flee index after each of five surviving hits
};

void PrintTo(const FleeCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FleePoints : public SpecialEnemies, public ::testing::WithParamInterface<FleeCase> {};

TEST_P(FleePoints, RepeatedHitsMoveTheFleePointOnWithinTheList) {
    specialenemy& s = special({0, 0, 6}, GetParam().points);
    run(2);
    // The normal 5 hit points would run out at the fifth hit, and the sequence needs five hits
    // that are survived.
    s.HP = 100;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        s.DamageToEnemy(1);
        EXPECT_TRUE(s.run);
        seen.push_back(s.runpointIndex);
        EXPECT_NE(s.runpointIndex, 0) << "0 means not hit yet: its engaged rule would switch off";
        // An empty list has no point to offer, so nothing is asked of fleePoint() then. The index
        // must still leave 0.
        if (GetParam().points > 0) {
            EXPECT_NE(s.fleePoint(), nullptr);
        }
        run(2);
    }
    EXPECT_EQ(seen, GetParam().sequence);
}

// The index rises by one per hit, and after the last point it goes back to 2. With three points 2
// is itself the last, so it stays there; with two points or fewer it stays at 1.
INSTANTIATE_TEST_SUITE_P(Lists, FleePoints,
                         ::testing::Values(FleeCase{"Four", 4, {1, 2, 3, 2, 3}}, FleeCase{"Three", 3, {1, 2, 2, 2, 2}},
                                           FleeCase{"Two", 2, {1, 1, 1, 1, 1}}, FleeCase{"One", 1, {1, 1, 1, 1, 1}},
                                           FleeCase{"None", 0, {1, 1, 1, 1, 1}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SpecialEnemies, DeathCountsOnceWhenHitPointsFirstReachZeroOrBelow) {
    struct Case {
        std::vector<int> hits;
    };
    // Against 5 hit points the cases reach zero exactly on the last hit, overshoot by one on the
    // second, overshoot at once, and go on hitting an enemy that the first blow killed.
    for (const Case& c : {Case{{1, 1, 1, 1, 1}}, Case{{2, 4}}, Case{{9}}, Case{{5, 3, 1}}}) {
        specialenemy& s = special({0, 0, 6}, 3);
        sl::GameObject& marker = scene->createObject("ucgen", &s.transform());
        s.ucgen = &marker;
        run(2);
        // Set after the two frames, so nothing done at start-up can change it. From 2, one death
        // gives 1, and a death counted twice would show as 0.
        hub->enemycounts = 2;
        for (int d : c.hits) s.DamageToEnemy(d);
        EXPECT_EQ(hub->enemycounts, 1) << "hits " << c.hits.size();
        EXPECT_TRUE(s.die);
        EXPECT_FALSE(marker.activeSelf());
        EXPECT_EQ(s.gameObject().tag, "Untagged");
        EXPECT_EQ(s.gameObject().layerName(), "picked");
        // The next case puts a new enemy on the same spot in the same scene, so the dead one is
        // switched off first.
        s.gameObject().setActive(false);
    }
}

}  // namespace
}  // namespace game
