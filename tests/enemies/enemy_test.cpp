// A guard's damage, death and patrol, in a small arena.
#include "combat/CombatFixture.h"
#include "enemies/FieldOfViewenemy.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"

namespace game {
namespace {

using Guards = test::CombatFixture;

// The guard is the only one in the arena, so its death takes the hub's count from 1 to 0. The
// count, marker, tag, layer and flag are checked before another frame runs, so DamageToEnemy has
// to set them itself.
TEST_F(Guards, OneHitAtOneHitPointKillsCountsAndHidesItself) {
    enemy& g = guard({0, 0, 6});
    sl::GameObject& marker = scene->createObject("ucgen", &g.transform());
    g.ucgen = &marker;
    run(4);
    g.DamageToEnemy(1);
    EXPECT_EQ(hub->enemycounts, 0);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(g.gameObject().tag, "Untagged");
    EXPECT_EQ(g.gameObject().layerName(), "picked");
    EXPECT_TRUE(g.die);
    run(1);
    EXPECT_FALSE(g.nMesh->enabled()) << "the death sequence started on the next frame";
    // Together with the next wait this brackets the 2.5 s delay: the body is still there after 2.4
    // s and gone after 2.6 s.
    seconds(2.4f);
    EXPECT_TRUE(g.gameObject().activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(g.gameObject().activeSelf()) << "deactivated 2.5 s after the sequence began";
}

// The first hit takes 2 hit points to -3, so a death test for exactly 0 would miss it. The second
// hit lands on a guard already dead and must not take the count to -1.
TEST_F(Guards, HitThatOvershootsZeroStillCountsOnce) {
    enemy& g = guard({0, 0, 6});
    run(4);
    g.HP = 2;
    g.DamageToEnemy(5);
    g.DamageToEnemy(5);
    EXPECT_EQ(hub->enemycounts, 0);
    EXPECT_TRUE(g.die);
}

// Three hit points less one leaves the guard alive, so the count stays at 1. The flag is read at
// 0.75 s and 0.85 s, on either side of the 0.8 s reaction.
TEST_F(Guards, SurvivedHitPlaysTheHurtReactionForEightTenths) {
    enemy& g = guard({0, 0, 6});
    run(4);
    g.HP = 3;
    g.DamageToEnemy(1);
    EXPECT_TRUE(g.hurt);
    seconds(0.75f);
    EXPECT_TRUE(g.hurt);
    seconds(0.1f);
    EXPECT_FALSE(g.hurt);
    EXPECT_EQ(hub->enemycounts, 1);
}

TEST_F(Guards, WaitForTheFirstDragThenPatrol) {
    enemy& g = guard({0, 0, 6});
    sl::GameObject& w0 = scene->createObject("W0");
    w0.transform().setPosition({6, 0, 6});
    sl::GameObject& w1 = scene->createObject("W1");
    w1.transform().setPosition({-6, 0, 6});
    // The guard starts midway between the two points, so the sign of its x shows which one it
    // walks toward: positive for waypoint 0, negative for waypoint 1.
    g.waypoints = {&w0.transform(), &w1.transform()};
    seconds(1);
    EXPECT_EQ(g.waypointIndex, 0);
    EXPECT_NEAR(g.transform().position().x, 0, 1e-3) << "before the first drag nobody patrols";
    // Stands in for the first drag. Until `say` is 1 the guard holds its place even though it has
    // waypoints.
    hero->say = 1;
    seconds(3);
    EXPECT_GT(g.transform().position().x, 1.0f) << "patrols toward waypoint 0";
}

// With an empty waypoint list the guard must neither move nor index into the list once play has
// begun.
TEST_F(Guards, GuardWithoutWaypointsStandsStill) {
    enemy& g = guard({0, 0, 6});
    hero->say = 1;
    seconds(2);
    EXPECT_NEAR(g.transform().position().z, 6, 1e-3);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class GuardSight : public test::CombatFixture {
protected:
    // A guard that is not "Enemynormal" and sees the hero at `d` units.
    enemy& seeingGuard(float d) {
        // Puts the guard d units from the hero along +z. The three frames run before `say` is set,
        // so the guard has started up but is still waiting when the test takes over.
        enemy& g = guard(hero->transform().position() + sl::Vec3(0, 0, d), "Runner");
        run(3);
        hero->say = 1;
        return g;
    }
};

TEST_F(GuardSight, AtTwoPointTwoTheHeroIsAtGunRangeAtTenPointFiveItIsLost) {
    enemy& close = seeingGuard(2.2f);
    // Sets the sighting by hand, so the test covers what the guard does with it and not how it is
    // gained. The next frame may keep the flag or clear it, depending on distance.
    close.viewtest = true;
    run(1);
    EXPECT_TRUE(close.viewtest);
    const sl::Vec3 heroAt = hero->transform().position();
    // The guard stands 2.2 units away in z, so a destination within 0.3 of the hero can't be the
    // guard's own position.
    EXPECT_NEAR(close.nMesh->destination().z, heroAt.z, 0.3f) << "a runner heads for the hero at gun range";
    EXPECT_FLOAT_EQ(close.nMesh->speed, 4.2f);

    // The 3 units to the side keep it apart from the first guard and make the straight distance
    // sqrt(9 + 110.25), about 10.9.
    enemy& far = guard(hero->transform().position() + sl::Vec3(3, 0, 10.5f), "Runner");
    run(3);
    far.viewtest = true;
    run(1);
    EXPECT_FALSE(far.viewtest) << "at 10.5 the guard loses the hero";
}

TEST_F(GuardSight, OneWaypointNeverStopsTwoStopAtTheFirstOncePerLap) {
    // Builds a guard 2 units short of its first waypoint, so it gets there early in the run. The
    // list must not be empty, since points[0] sets the starting place.
    auto loop = [this](std::vector<sl::Vec3> points) {
        enemy& g = guard(points[0] + sl::Vec3(0, 0, -2));
        for (auto& p : points) {
            sl::GameObject& w = scene->createObject("Waypoint");
            w.transform().setPosition(p);
            g.waypoints.emplace_back(&w.transform());
        }
        return &g;
    };
    enemy* single = loop({{-8, 0, 10}});
    enemy* pair = loop({{8, 0, 10}, {8, 0, 16}});
    run(3);
    hero->say = 1;
    float singleStops = 0, pairStops = 0;
    // 800 frames at 40 per second are 20 seconds of play. State is sampled after each frame, and
    // each matching frame adds 1/40 s.
    for (int frame = 0; frame < 40 * 20; ++frame) {
        run(1);
        if (single->waypointIndex == 1) singleStops += 1.0f / 40;
        // Index 1 alone would also count the walk to the second point. Requiring `count` below
        // `stopTime` leaves only the time spent standing.
        if (pair->waypointIndex == 1 && pair->count < pair->stopTime) pairStops += 1.0f / 40;
    }
    EXPECT_EQ(singleStops, 0.0f) << "with one waypoint the index wraps from 1 straight to 0";
    EXPECT_GT(pairStops, 2.0f) << "two waypoints: a 2.2 s stop at the first one";
}


// The real runner template against a hero with its real trigger box: the
// runner closes to axe reach (2.2) and swings, instead of stopping where its
// catch zone first meets the hero's box.
TEST_F(Guards, RealRunnerClosesToAxeReachAndStrikes) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    auto& box = hero->gameObject().addComponent<sl::BoxCollider>();
    box.isTrigger = true;
    // Centred 0.5 ahead and 1.7 deep, the box reaches 0.5 + 0.85 = 1.35 units in front of the
    // hero, on the side the runner comes from.
    box.size = {1.1f, 1.56f, 1.7f};
    box.center = {0, 0, 0.5f};
    std::vector<std::string> errors;
    auto tpl = sl::Assets::loadTemplate("characters/guard_runner", &errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors[0]);
    const sl::Vec3 at = hero->transform().position();
    // Spawned 6 units ahead of the hero and turned by 180 degrees, so it faces the hero from the
    // start.
    sl::GameObject* runner = tpl->instantiate(*scene, nullptr, at + sl::Vec3(0, 0, 6), sl::math::euler({0, 180, 0}));
    auto* g = runner->getComponent<enemy>();
    runner->getComponent<FieldOfViewenemy>()->setEnabled(false);  // the test says what it sees
    run(4);
    hero->say = 1;
    float nearest = 1e9f;
    bool swung = false;
    for (int i = 0; i < 160; ++i) {
        // Renewed each frame because the guard's own step can clear it, and with the sight
        // component off nothing else here would set it again.
        g->viewtest = true;
        run(1);
        const float d = glm::distance(runner->transform().position(), at);
        nearest = std::min(nearest, d);
        // A swing counts only when made within 2.2 units, so one begun too far out doesn't satisfy
        // the test.
        if (d <= 2.2f && g->Anim && g->Anim->getBool("attack")) swung = true;
    }
    EXPECT_LE(nearest, 2.2f) << "the runner reaches axe range";
    EXPECT_GT(nearest, 1.2f) << "and brakes short of the hero's body";
    EXPECT_TRUE(swung);
}

// Every field the guard declares may be authored in a level, even those no step reads.
TEST(GuardFields, DeclaredFieldsLoadFromATemplate) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    auto doc = nlohmann::json::parse(*sl::Assets::readText("characters/guard.json"));
    // Merges the extra fields into those the guard already has, with null for the object
    // references. The document is only parsed into a template; no guard is created.
    for (auto& c : doc["root"]["components"])
        if (c["type"] == "enemy")
            c["fields"].update(nlohmann::json::parse(R"({"playerVelocity": [0, 1, 0], "groundedPlayer": true,
                "yVelocity": 2, "timeBetweenAttacks": 1.5, "maxAngle": 30, "maxRadius": 9, "timer": 3,
                "previousRot": [0, 90, 0], "axeboolenemy": true, "axeboolitem": true, "walk": true, "idle": true,
                "countcontrol": true, "target": null, "item": null, "pathHolder": null, "projectile": null,
                "objectsword": null, "parti2": null, "particle": null, "money": null, "variableJoystick": null})"));
    std::vector<std::string> errors;
    EXPECT_TRUE(sl::Template::fromJson(doc, "guard.json", errors)) << (errors.empty() ? "" : errors[0]);
}

}  // namespace
}  // namespace game
