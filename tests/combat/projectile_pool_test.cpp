// The projectile pools and the spawner on a small hub built in code, with the
// real projectile templates: ring order, reuse of the oldest copy, launches
// from a turned muzzle, drops without a hero, and parking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ObjStartPoint.h"
#include "combat/Objectpool.h"
#include "combat/spawnbullet.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

// About -0.196 units per second, the change in vertical speed that each one-tick check below has
// to allow for.
constexpr float kGravityStep = -9.81f * 0.02f;  // one physics tick of gravity

// Copies per pool. `spareHeroPools` counts extra pools instead: each adds two more hero bullets
// behind the bomb pool.
struct PoolSizes {
    int heroBullets = 1, bombs = 1, guardBullets = 1, specialBullets = 3, spareHeroPools = 0;
};

// Shared set-up for the pool tests: a hub with pools and spawner, a turned shooter with a muzzle,
// and a hero that can be left out.
class ProjectilePools : public sl::test::SceneFixture {
protected:
    void build(PoolSizes sizes = {}, bool withHero = true) {
        sl::GameObject& hub = object("Hub");
        // The hub stays inactive while its components are added and filled in. Activating it at
        // the end lets them wake with their pool lists and links already set.
        hub.setActive(false);
        pools = &hub.addComponent<Objectpool>();
        pools->enemypools = {{{}, "projectiles/guardbullet", sizes.guardBullets}};
        pools->specialenemypools = {{{}, "projectiles/specialbullet", sizes.specialBullets}};
        // The order is a contract with the tests: index 0 holds hero bullets, index 1 bombs, and
        // spare pools start at 2.
        pools->playerpools = {{{}, "projectiles/herobullet", sizes.heroBullets},
                              {{}, "projectiles/herobomb", sizes.bombs}};
        for (int i = 0; i < sizes.spareHeroPools; ++i) pools->playerpools.push_back({{}, "projectiles/herobullet", 2});
        spawner = &hub.addComponent<spawnbullet>();
        spawner->objectPool = pools;
        hub.setActive(true);

        // The muzzle's parent stands for the shooter, turned a quarter to the right.
        sl::GameObject& shooter = object("Shooter");
        shooter.transform().setPosition({4, 0, 2});
        // A yaw of 90 degrees turns +z into +x, so the muzzle's local offset (0, 1.2, 1) lands at
        // (5, 1.2, 2) in the world. A launch that ignored the parent's rotation would go visibly
        // wrong.
        shooter.transform().setRotation(sl::math::euler(0, 90, 0));
        muzzle = &object("Muzzle", &shooter.transform());
        muzzle->transform().setLocalPosition({0, 1.2f, 1});
        if (withHero) hero = &object("Hero").addComponent<movement>();
        frames(1);  // the spawner's first frame
        // Set after the spawner's first frame, so the tests decide what it holds whatever that
        // frame did; without a hero it becomes null.
        spawner->Player = hero;
    }

    // The object must carry a Rigidbody, because the pointer is dereferenced unchecked.
    static sl::Rigidbody& body(sl::GameObject* o) { return *o->getComponent<sl::Rigidbody>(); }
    // Lists the copies from front to back with peek, which leaves the ring unturned, so a test can
    // look without changing which copy comes next.
    std::vector<sl::GameObject*> copies(const PooledQueue& q) const {
        std::vector<sl::GameObject*> out;
        for (size_t i = 0; i < q.size(); ++i) out.push_back(q.peek(i));
        return out;
    }
    // One frame holding exactly one physics tick.
    void tick() { frames(1, 0.02f); }

    Objectpool* pools = nullptr;
    spawnbullet* spawner = nullptr;
    sl::GameObject* muzzle = nullptr;
    movement* hero = nullptr;
};

TEST_F(ProjectilePools, FillsEveryPoolInactiveAtTopLevelGuardsFirst) {
    build({2, 1, 3, 3, 1});
    // Two hero bullets, one bomb, and the spare pool with its fixed two copies.
    const size_t sizes[] = {2, 1, 2};
    for (size_t i = 0; i < pools->playerpools.size(); ++i)
        EXPECT_EQ(pools->playerpools[i].playerpooledObjects.size(), sizes[i]) << i;
    EXPECT_EQ(pools->enemypools[0].enemypooledObjects.size(), 3u);
    EXPECT_EQ(pools->specialenemypools[0].specialenemypooledObjects.size(), 3u);

    std::vector<std::string> rootNames;
    for (sl::Transform* root : scene->roots()) {
        sl::GameObject& o = root->gameObject();
        // The tag leaves out hub, shooter and hero. Walking the scene roots also proves that the
        // copies have no parent, since a child would not be listed.
        if (o.tag != "bullet") continue;
        rootNames.push_back(o.name);
        EXPECT_FALSE(o.activeSelf()) << o.name;
    }
    // Roots come in creation order: three guard bullets, three special ones, then the hero pools
    // by index, which puts the spare pool's two bullets after the bomb.
    const std::vector<std::string> expected = {"GuardBullet",   "GuardBullet",   "GuardBullet", "SpecialBullet",
                                               "SpecialBullet", "SpecialBullet", "HeroBullet",  "HeroBullet",
                                               "HeroBomb",      "HeroBullet",    "HeroBullet"};
    EXPECT_EQ(rootNames, expected);
}

// Fires three shots from a pool of three, then a fourth that has to take back the first copy while
// it is still flying.
TEST_F(ProjectilePools, RingHandsOutCopiesInTurnAndReusesTheOldestInFlight) {
    build({3});
    const std::vector<sl::GameObject*> ring = copies(pools->playerpools[0].playerpooledObjects);
    const size_t before = scene->objectCount();
    for (int shot = 0; shot < 3; ++shot) {
        spawner->Playershoot(true, muzzle, ObjStartPoint(0));
        frames(4);
    }
    for (sl::GameObject* copy : ring) EXPECT_TRUE(copy->activeSelf());
    const sl::Vec3 firstInFlight = ring[0]->transform().position();
    // Makes sure the first copy has really left the muzzle; otherwise the position check after the
    // next shot would pass without any reuse.
    ASSERT_GT(sl::math::magnitude(firstInFlight - muzzle->transform().position()), 1.0f);

    // Shot N + 1 pulls the first copy back to the muzzle and launches it again.
    spawner->Playershoot(true, muzzle, ObjStartPoint(0));
    // Exact equality holds because no frame has run since the shot, so physics has not moved the
    // copy yet.
    EXPECT_EQ(ring[0]->transform().position(), muzzle->transform().position());
    EXPECT_TRUE(ring[0]->activeSelf());
    // Taking a copy sends it to the back. After four takes from three copies the front is the
    // second one, the oldest now in flight.
    EXPECT_EQ(copies(pools->playerpools[0].playerpooledObjects).front(), ring[1]);
    EXPECT_EQ(scene->objectCount(), before);  // nothing made or destroyed in play
}

TEST_F(ProjectilePools, TakingIsARingAndAnIndexPastTheArrayYieldsNothing) {
    build({3});
    const std::vector<sl::GameObject*> ring = copies(pools->playerpools[0].playerpooledObjects);
    // Seven takes give copies 0, 1, 2, 0, 1, 2, 0, so the next in turn is copy 1. The last check
    // relies on this to show that a refused index does not turn the ring.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(pools->GetPooledObjectPlayer(0), ring[size_t(k % 3)]) << k;

    Objectpool* p = pools;
    // Without spare pools the hero array holds bullets and bombs, so 2 is the first index past its
    // end.
    EXPECT_EQ(p->GetPooledObjectPlayer(2), nullptr) << "hero pool past the array";
    EXPECT_EQ(p->GetPooledObjectPlayer(-1), nullptr) << "negative hero pool";
    EXPECT_EQ(p->GetPooledObjectEnemy(1), nullptr) << "guard pool past the array";
    EXPECT_EQ(p->GetPooledObjectSpecialEnemy(1), nullptr) << "special pool past the array";
    EXPECT_EQ(pools->GetPooledObjectPlayer(0), ring[1]);  // unchanged by the misses
}

// Here the index is valid but the pool has no copies, a different path from an index past the
// array.
TEST_F(ProjectilePools, EmptyPoolHasNothingToTake) {
    build({0});
    EXPECT_EQ(pools->GetPooledObjectPlayer(0), nullptr);
    spawner->Playershoot(true, muzzle, ObjStartPoint(0));  // and shooting from it is harmless
}

// Checks direction and strength of each launch against a formula, with the muzzle under a parent
// that is itself turned.
TEST_F(ProjectilePools, LaunchPushesAlongTheTurnedMuzzle) {
    enum class Kind { Hero, Guard, Special };
    struct Case {
        const char* name;
        Kind kind;
        // The angle is a yaw in degrees relative to the shooter; forward and up are the strengths
        // of the push before division by the body's mass.
        float angle, forward, up;
    };
    const Case cases[] = {{"hero", Kind::Hero, 0, 19, 1},
                          {"hero turned", Kind::Hero, 30, 19, 1},
                          {"guard", Kind::Guard, -20, 25, 2},
                          {"special", Kind::Special, 35, 10, 0.9f}};
    // With one copy per pool, taking from the pool returns the copy just launched and leaves the
    // order as it was. It also means that "hero turned" relaunches a bullet already flying, so any
    // leftover speed would show.
    build({1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sl::Vec3 at = muzzle->transform().position();
        sl::GameObject* copy = nullptr;
        switch (c.kind) {  // a pool of one: the copy just launched
            case Kind::Hero:
                spawner->Playershoot(true, muzzle, ObjStartPoint(c.angle));
                copy = pools->GetPooledObjectPlayer(0);
                break;
            case Kind::Guard:
                spawner->Enemyshoot(true, muzzle, ObjStartPoint(c.angle));
                copy = pools->GetPooledObjectEnemy(0);
                break;
            case Kind::Special:
                spawner->SpecialEnemyshoot(true, muzzle, ObjStartPoint(c.angle));
                copy = pools->GetPooledObjectSpecialEnemy(0);
                break;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().position(), at);
        EXPECT_TRUE(copy->activeSelf());
        // Copies that are parked are kinematic and without gravity, so a launch has to switch both
        // back or the push would move nothing.
        EXPECT_FALSE(body(copy).isKinematic);
        EXPECT_TRUE(body(copy).useGravity);

        // The muzzle keeps the launch rotation; its forward is the parent's turned by the angle.
        EXPECT_NEAR(sl::math::angle(muzzle->transform().localRotation(), ObjStartPoint(c.angle)), 0, 1e-3);
        // Yaws about the same axis add up: for 30 degrees the heading is 120, giving a forward of
        // about (0.87, 0, -0.5).
        const sl::Vec3 forward = sl::math::euler(0, 90 + c.angle, 0) * sl::math::kForward;
        tick();
        // The push acts as an impulse, so it changes speed by strength over mass; the one tick
        // adds its share of gravity.
        const sl::Vec3 expected =
            (c.forward * forward + c.up * sl::math::kUp) / body(copy).mass + sl::Vec3(0, kGravityStep, 0);
        const sl::Vec3 v = body(copy).velocity();
        EXPECT_NEAR(v.x, expected.x, 0.02f);
        EXPECT_NEAR(v.y, expected.y, 0.02f);
        EXPECT_NEAR(v.z, expected.z, 0.02f);
    }
}

// Shows what is left of a shot when the spawner has no hero: the copy still appears at the muzzle,
// but three of the four kinds simply drop.
TEST_F(ProjectilePools, WithoutAHeroOnlyTheGuardBulletIsPushed) {
    struct Case {
        const char* name;
        // Plain function pointers suffice because the lambdas capture nothing; spawner, pools and
        // muzzle are handed in on each call.
        void (*shoot)(spawnbullet&, sl::GameObject*);
        sl::GameObject* (*copy)(Objectpool&);
        bool pushed;
    };
    const Case cases[] = {
        {"hero", [](spawnbullet& s, sl::GameObject* m) { s.Playershoot(true, m, ObjStartPoint(45)); },
         [](Objectpool& p) { return p.playerpools[0].playerpooledObjects.peek(0); }, false},
        {"special", [](spawnbullet& s, sl::GameObject* m) { s.SpecialEnemyshoot(true, m, ObjStartPoint(45)); },
         [](Objectpool& p) { return p.specialenemypools[0].specialenemypooledObjects.peek(0); }, false},
        {"bomb", [](spawnbullet& s, sl::GameObject* m) { s.Playerbombshoot(true, m, ObjStartPoint(45), {0, 5, 5}); },
         [](Objectpool& p) { return p.playerpools[1].playerpooledObjects.peek(0); }, false},
        {"guard", [](spawnbullet& s, sl::GameObject* m) { s.Enemyshoot(true, m, ObjStartPoint(45)); },
         [](Objectpool& p) { return p.enemypools[0].enemypooledObjects.peek(0); }, true},
    };
    build({1, 1, 1, 1}, false);
    ASSERT_FALSE(spawner->Player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case the same starting rotation, so the comparison with 45 degrees below
        // tells whether this very call turned the muzzle.
        muzzle->transform().setLocalRotation(sl::Quat(1, 0, 0, 0));
        c.shoot(*spawner, muzzle);
        sl::GameObject* copy = c.copy(*pools);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().position(), muzzle->transform().position());
        // The muzzle is turned exactly when the copy is pushed, so a dropped shot must leave its
        // rotation alone.
        EXPECT_EQ(sl::math::angle(muzzle->transform().localRotation(), ObjStartPoint(45)) < 1e-3f, c.pushed);
        tick();
        const sl::Vec3 v = body(copy).velocity();
        if (c.pushed) {
            EXPECT_GT(v.y, 0);
        } else {
            // No sideways speed and one tick of gravity, about -0.196, mean the body was released
            // but not pushed.
            EXPECT_NEAR(v.x, 0, 1e-4f);
            EXPECT_NEAR(v.y, kGravityStep, 1e-3f);
            EXPECT_NEAR(v.z, 0, 1e-4f);
        }
    }
}

TEST_F(ProjectilePools, BombLeavesWithTheArcVelocity) {
    build();
    const sl::Vec3 vo{1.5f, 6, 4};
    spawner->Playerbombshoot(true, muzzle, ObjStartPoint(0), vo);
    sl::GameObject* bomb = pools->playerpools[1].playerpooledObjects.peek(0);
    // The velocity is there before any tick has run and does not depend on the mass, so it is set
    // directly and not built up by a force.
    EXPECT_EQ(body(bomb).velocity(), vo);
    tick();
    const sl::Vec3 v = body(bomb).velocity();
    EXPECT_NEAR(v.x, vo.x, 1e-3f);
    // One tick later the upward speed is 6 - 0.196, about 5.80, while the horizontal parts stay as
    // given.
    EXPECT_NEAR(v.y, vo.y + kGravityStep, 1e-3f);
    EXPECT_NEAR(v.z, vo.z, 1e-3f);
}

TEST_F(ProjectilePools, VolleyOfThreeFansOutAndOnePoolShowsOnlyTheLast) {
    for (int size : {3, 1}) {
        SCOPED_TRACE(size);
        // SetUp and TearDown run here inside GoogleTest's own pair, so both must bear being called
        // twice in a row.
        SetUp();  // a fresh scene per pool size
        build({1, 1, 1, size});
        // No frame runs between the shots. A pool of one therefore relaunches the same copy three
        // times, and the pushes at -35 and 0 must not add to the last one.
        for (float angle : {-35.0f, 0.0f, 35.0f}) spawner->SpecialEnemyshoot(true, muzzle, ObjStartPoint(angle));
        tick();
        std::vector<float> headings;
        for (sl::GameObject* b : copies(pools->specialenemypools[0].specialenemypooledObjects)) {
            const sl::Vec3 v = body(b).velocity();
            // atan2(x, z) measures the heading from +z toward +x. The shooter faces 90, so a
            // bullet launched at 35 flies at 125 and comes out as 35.
            headings.push_back(std::atan2(v.x, v.z) * sl::math::kRadToDeg - 90);  // relative to the shooter
        }
        // Three shots turn a ring of three once round, so the copies are again listed in firing
        // order.
        const std::vector<float> expected = size == 3 ? std::vector<float>{-35, 0, 35} : std::vector<float>{35};
        ASSERT_EQ(headings.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(headings[i], expected[i], 0.05f);
        TearDown();
    }
}

TEST_F(ProjectilePools, ParkingFreezesTheFrontCopyWhereverTheCallerIs) {
    build({1, 1, 1, 3});
    for (float angle : {-35.0f, 0.0f, 35.0f}) spawner->SpecialEnemyshoot(true, muzzle, ObjStartPoint(angle));
    frames(6);
    const std::vector<sl::GameObject*> volley = copies(pools->specialenemypools[0].specialenemypooledObjects);
    // The middle bullet hits something and parks the whole volley at itself.
    sl::GameObject* hitter = volley[1];
    // Taken as a value before parking starts, since the hitter is itself one of the copies about
    // to be parked.
    const sl::Vec3 at = hitter->transform().position();
    // Each call parks the copy at the front and not the one passed in, which merely gives the
    // place. Three bullets therefore need three calls.
    for (int i = 0; i < 3; ++i) spawner->SpecialEnemyshoot(false, hitter, ObjStartPoint(0));
    for (sl::GameObject* b : volley) {
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(b->transform().position(), at);
        EXPECT_TRUE(body(b).isKinematic);
        EXPECT_FALSE(body(b).useGravity);
    }
    EXPECT_EQ(copies(pools->specialenemypools[0].specialenemypooledObjects), volley);  // a full turn

    struct Case {
        const char* name;
        void (*park)(spawnbullet&, sl::GameObject*);
        sl::GameObject* (*copy)(Objectpool&);
    };
    // Pools of one again, so peek(0) is the copy in flight, and the place passed for parking is
    // that copy's own position.
    const Case singles[] = {
        {"hero", [](spawnbullet& s, sl::GameObject* d) { s.Playershoot(false, d, ObjStartPoint(0)); },
         [](Objectpool& p) { return p.playerpools[0].playerpooledObjects.peek(0); }},
        {"guard", [](spawnbullet& s, sl::GameObject* d) { s.Enemyshoot(false, d, ObjStartPoint(0)); },
         [](Objectpool& p) { return p.enemypools[0].enemypooledObjects.peek(0); }},
        {"bomb", [](spawnbullet& s, sl::GameObject* d) { s.Playerbombshoot(false, d, ObjStartPoint(0), {}); },
         [](Objectpool& p) { return p.playerpools[1].playerpooledObjects.peek(0); }},
    };
    for (const Case& c : singles) {
        SCOPED_TRACE(c.name);
        // All three kinds are launched in each round, which also brings back copies parked in the
        // round before.
        spawner->Playershoot(true, muzzle, ObjStartPoint(0));
        spawner->Enemyshoot(true, muzzle, ObjStartPoint(0));
        spawner->Playerbombshoot(true, muzzle, ObjStartPoint(0), {0, 4, 4});
        frames(4);
        sl::GameObject* copy = c.copy(*pools);
        const sl::Vec3 where = copy->transform().position();
        // Parking is passed ObjStartPoint(0), so a muzzle turned to 10 degrees beforehand reveals
        // whether parking wrongly rotates it.
        muzzle->transform().setLocalRotation(ObjStartPoint(10));
        c.park(*spawner, copy);
        EXPECT_NEAR(sl::math::angle(muzzle->transform().localRotation(), ObjStartPoint(10)), 0, 1e-3);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().position(), where);
        EXPECT_TRUE(body(copy).isKinematic);
        // Gives gravity or leftover speed four frames to show, which a position check straight
        // after parking would miss.
        frames(4);
        EXPECT_EQ(copy->transform().position(), where);  // parked copies stay put
    }
}

}  // namespace
}  // namespace game
