// Melee volumes, lasers, stand-off zones and the guards' bullet against the hero.
#include "combat/CombatFixture.h"
#include "combat/area.h"
#include "combat/collisionenter.h"
#include "combat/enemybullettrigger.h"
#include "combat/enemycollisionenter.h"
#include "combat/lasertrigger.h"
#include "combat/playerscollisionenter.h"

namespace game {
namespace {

using Contacts = test::CombatFixture;

// Contact is counted on entry, so the test has to drive a full enter, stay, leave and re-enter
// cycle. The hero starts with 8 HP, so the first entry leaves 8 - 5 = 3.
TEST_F(Contacts, LaserTakesFivePerEntryNotWhileStaying) {
    volume("Laser", {0, 1, 3}, {4, 2, 0.5f}).addComponent<lasertrigger>();
    run(2);
    // 12 steps of 0.25 put the hero at z = 3, the middle of a beam that spans z 2.75 to 3.25.
    walkHero({0, 0, 0.25f}, 12);  // into the beam and stand in it
    EXPECT_EQ(hero->HP, 3);
    run(20);
    EXPECT_EQ(hero->HP, 3) << "standing in the beam hurts no more";
    // Ends at z = 6, where the mover's 0.5 radius is clear of the beam; without a real exit the
    // walk back would not be a new entry.
    walkHero({0, 0, 0.25f}, 12);  // out the far side
    walkHero({0, 0, -0.25f}, 12);  // and back in
    // 3 - 5 = -2: HP is not clamped at zero, and walkHero can still move the hero because it
    // drives the mover directly.
    EXPECT_EQ(hero->HP, -2) << "the second entry takes 5 again";
}

// The hero comes into a beam with its mover and, a moment apart, its trigger
// box (as in the game): one crossing is one entry all the same.
TEST_F(Contacts, LaserCrossedByTheHerosMoverAndTriggerBoxTakesFiveOnce) {
    auto& box = hero->gameObject().addComponent<sl::BoxCollider>();
    box.isTrigger = true;
    // With the centre below, the box reaches from 0.35 behind the hero to 1.35 ahead, while the
    // mover reaches only 0.5, so the box meets the beam first. Its top, 0.78 above the hero's
    // origin, just overlaps the beam's underside at 0.75.
    box.size = {1.1f, 1.56f, 1.7f};
    box.center = {0, 0, 0.5f};
    volume("Laser", {0, 0.9f, 3}, {4, 0.3f, 0.3f}).addComponent<lasertrigger>();
    run(2);
    walkHero({0, 0, 0.1f}, 60);  // through the beam and well beyond it
    EXPECT_EQ(hero->HP, 3);
    walkHero({0, 0, -0.1f}, 60);  // and back across it
    EXPECT_EQ(hero->HP, -2) << "the second crossing takes 5 again";
}

// The guards stand 3 units either side of the hero, so each volume touches its own guard only.
TEST_F(Contacts, StrikeOnceVolumeSwitchesOffWhileArmedVolumeStrikesEveryEntry) {
    enemy& a = guard({-3, 0, 0});
    enemy& b = guard({3, 0, 0});
    run(3);
    a.HP = b.HP = 5;
    sl::GameObject& once = volume("Axe", {-3, 1, 0}, {1, 1, 1});
    once.addComponent<collisionenter>().DamageToEnemy = 1;
    run(2);
    EXPECT_EQ(a.HP, 4);
    EXPECT_FALSE(once.activeSelf()) << "a strike-once volume is spent";
    sl::GameObject& armed = volume("HeroAxe", {3, 1, 0}, {1, 1, 1});
    armed.addComponent<playerscollisionenter>().DamageToEnemy = 1;
    run(2);
    EXPECT_EQ(b.HP, 4);
    for (int i = 0; i < 2; ++i) {  // leave and enter again
        // At z = 5 the volume is clear of the guard's box, which ends at z = 0.5. The frames run
        // after each move let the exit and the new entry register separately.
        armed.transform().setPosition({3, 1, 5});
        run(2);
        armed.transform().setPosition({3, 1, 0});
        run(2);
    }
    // One hit on creation and one for each of the two returns: 5 - 3 = 2.
    EXPECT_EQ(b.HP, 2);
    EXPECT_TRUE(armed.activeSelf());
}

// The hero enters a guard's axe with its mover and its trigger box, and the
// swinging axe may leave and come back: still one hurt per swing.
TEST_F(Contacts, GuardAxeHurtsTheHeroOncePerSwing) {
    auto& box = hero->gameObject().addComponent<sl::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.1f, 1.56f, 1.7f};
    box.center = {0, 0, 0.5f};
    sl::GameObject& axe = volume("GuardAxe", {0, 1, 0.6f}, {0.6f, 0.6f, 0.6f});
    axe.addComponent<sl::Rigidbody>().isKinematic = true;  // carried by the guard's arm
    axe.addComponent<enemycollisionenter>().DamageToPlayer = 1;
    // Kept inactive until the first swing, so the overlap at the starting position costs nothing.
    axe.setActive(false);
    run(2);
    auto swing = [&] {
        axe.transform().setPosition({0, 1, 0.6f});
        axe.setActive(true);
        run(2);
        // Far beyond the trigger box's reach of 1.35, so coming back is a genuine second entry
        // within the same activation.
        axe.transform().setPosition({0, 1, 4});  // out and back within the swing
        run(2);
        axe.transform().setPosition({0, 1, 0.6f});
        run(2);
        // Switching the axe off ends the swing; the next activation may hurt again.
        axe.setActive(false);
        run(2);
    };
    swing();
    EXPECT_EQ(hero->HP, 7) << "one swing, one hurt";
    swing();
    EXPECT_EQ(hero->HP, 6) << "the next swing hurts again";
}

// The tag alone must not spend a strike-once volume: it stays active unless it meets a real guard.
TEST_F(Contacts, EnemyTagWithoutGuardComponentChangesNothing) {
    sl::GameObject& fake = scene->createObject("Dummy");
    fake.tag = "enemy";
    fake.addComponent<sl::BoxCollider>();
    fake.addComponent<sl::Rigidbody>().isKinematic = true;
    sl::GameObject& once = volume("Axe", {0, 0, 0}, {2, 2, 2});
    once.addComponent<collisionenter>();
    run(3);
    EXPECT_TRUE(once.activeSelf());
}

struct BulletCase {
    const char* what;
    bool trigger;
    bool cover;
    // Expected HP out of the starting 8, after a bullet worth 2.
    int hpAfter;
};

class GuardBullet : public test::CombatFixture, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(GuardBullet, HurtsTheHeroUnlessInCoverOnSolidContact) {
    run(2);
    hero->cover = GetParam().cover;
    sl::GameObject& bullet = scene->createObject("Bullet");
    bullet.transform().setPosition({0, 1, -4});
    auto& ball = bullet.addComponent<sl::SphereCollider>();
    ball.radius = 0.2f;
    ball.isTrigger = GetParam().trigger;
    auto& body = bullet.addComponent<sl::Rigidbody>();
    body.useGravity = false;
    bullet.addComponent<enemybullettrigger>().DamageToPlayer = 2;
    // 20 units a second is 0.5 a frame at the fixture's 40 frames a second, so 20 frames cover 10
    // units, well past the hero 4 units away.
    body.setVelocity({0, 0, 20});
    run(20);
    EXPECT_EQ(hero->HP, GetParam().hpAfter);
}

void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.what; }

// Cover stops only the solid bullet; the trigger one still takes 8 - 2 = 6.
INSTANTIATE_TEST_SUITE_P(Cases, GuardBullet,
                         ::testing::Values(BulletCase{"solid_open", false, false, 6},
                                           BulletCase{"solid_cover", false, true, 8},
                                           BulletCase{"trigger_cover", true, true, 6}),
                         [](const ::testing::TestParamInfo<BulletCase>& i) { return std::string(i.param.what); });

TEST_F(Contacts, StandOffZoneNeedsATargetOutsideTheBonusLevel) {
    enemy& g = guard({0, 0, 8});
    sl::GameObject& zone = volume("Zone", {0, 1, 3}, {4, 2, 1});
    zone.addComponent<area>();
    run(3);
    // 14 steps of 0.25 end at z = 3.5, inside the zone, which starts at z = 2.5.
    walkHero({0, 0, 0.25f}, 14);
    EXPECT_FALSE(hero->area) << "no target in view: nothing happens";
    EXPECT_TRUE(zone.getComponent<sl::BoxCollider>()->enabled());
    // Back out to z = 0, so that the next walk enters afresh now that a target is set.
    walkHero({0, 0, -0.25f}, 14);
    hero->nearestEnemy = &g.transform();
    hero->viewtest = true;
    walkHero({0, 0, 0.25f}, 14);
    EXPECT_TRUE(hero->area);
    EXPECT_EQ(g.HP, 6);
    EXPECT_FALSE(zone.getComponent<sl::BoxCollider>()->enabled()) << "the zone fires once";
}

// No target is set here, unlike the test above: the level object alone makes the zone fire.
TEST_F(Contacts, StandOffZoneInTheBonusLevelAlwaysStopsTheHero) {
    sl::GameObject& level = scene->createObject("bonus");
    level.tag = "level";
    sl::GameObject& zone = volume("Zone", {0, 1, 3}, {4, 2, 1});
    zone.addComponent<area>();
    run(3);
    walkHero({0, 0, 0.25f}, 14);
    EXPECT_TRUE(hero->area);
    EXPECT_FALSE(zone.getComponent<sl::BoxCollider>()->enabled());
}

}  // namespace
}  // namespace game
