#include <algorithm>

#include "PhysicsTestKit.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace sl::test {
namespace {

class TriggerContacts : public PhysicsSceneTest {
protected:
    // A 2-unit trigger cube centred at z = 5, and a floor below everything.
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        box("Floor", {0, -0.5f, 5}, {20, 1, 40});
        GameObject& exit = box("Exit", {0, 1, 5}, {2, 2, 2}, true);
        exitLog = &exit.addComponent<ContactLog>();
    }
    GameObject& mover(const Vec3& pos) {
        GameObject& hero = scene.createObject("Hero");
        hero.transform().setPosition(pos);
        auto& cc = hero.addComponent<CharacterController>();
        cc.center = {0, 1, 0};
        cc.radius = 0.4f;
        cc.height = 1.8f;
        heroLog = &hero.addComponent<ContactLog>();
        return hero;
    }
    ContactLog* exitLog = nullptr;
    ContactLog* heroLog = nullptr;
};

TEST_F(TriggerContacts, MoverWalkingThroughReportsEnterStaysThenExit) {
    GameObject& hero = mover({0, 0, 0});
    auto* cc = hero.getComponent<CharacterController>();
    for (int i = 0; i < 100; ++i) {
        cc->move({0, 0, 0.1f});
        ticks(1);
    }
    ASSERT_GT(hero.transform().position().z, 9.0f);
    const auto& e = exitLog->events;
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e.front(), "enter:Hero");
    EXPECT_EQ(e.back(), "exit:Hero");
    EXPECT_EQ(exitLog->count("enter:Hero"), 1);
    EXPECT_EQ(exitLog->count("exit:Hero"), 1);
    // The capsule (0.8 wide) overlaps the 2-unit cube for about 2.8 units at 0.1 per tick.
    EXPECT_NEAR(exitLog->count("stay:Hero"), 27, 3);
    // The mover's side hears the same story about the exit.
    EXPECT_EQ(heroLog->count("enter:Exit"), 1);
    EXPECT_EQ(heroLog->count("exit:Exit"), 1);
    EXPECT_EQ(heroLog->events.size(), e.size());
    EXPECT_EQ(PhysicsWorld::of(scene).triggerPairCount(), 0);
}

TEST_F(TriggerContacts, KinematicBodyEnteringStaticTriggerReports) {
    GameObject& guard = box("Guard", {0, 1, 0}, {1, 2, 1});
    guard.addComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 20; ++i) {
        guard.transform().translate({0, 0, 0.25f});
        ticks(1);
    }
    EXPECT_EQ(exitLog->count("enter:Guard"), 1);
    EXPECT_EQ(exitLog->count("exit:Guard"), 0);
    EXPECT_GT(exitLog->count("stay:Guard"), 0);
}

// Merged walls are one triangle mesh: a guard's box volume passing through one
// reports it like any other collider, once in and once out.
TEST_F(TriggerContacts, BoxTriggerPassingAMeshWallReportsEnterStaysThenExit) {
    auto slab = std::make_shared<Mesh>();
    slab->vertices = {{-3, 0, 2.5f}, {3, 0, 2.5f}, {3, 3, 2.5f}, {-3, 3, 2.5f}};
    slab->indices = {0, 1, 2, 0, 2, 3};
    GameObject& wall = scene.createObject("Wall");
    wall.addComponent<MeshCollider>().mesh = slab;
    wall.transform().setPosition({10, 0, 0});  // beside the exit, not in it
    auto& wallLog = wall.addComponent<ContactLog>();
    GameObject& guard = box("Guard", {10, 1, 0}, {1, 1, 1}, true);
    guard.addComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 20; ++i) {
        guard.transform().translate({0, 0, 0.25f});
        ticks(1);
    }
    EXPECT_EQ(wallLog.count("enter:Guard"), 1);
    EXPECT_EQ(wallLog.count("exit:Guard"), 1);
    // The 1-unit box touches the plane at z = 2.5 from z = 2 to z = 3: five ticks at 0.25.
    EXPECT_NEAR(wallLog.count("stay:Guard"), 4, 1);
}

TEST_F(TriggerContacts, TriggerOnBodyChildReportsToChildAndBody) {
    // A guard's child trigger volume: the callbacks reach the volume's object and the guard's.
    GameObject& guard = scene.createObject("Guard");
    guard.transform().setPosition({0, 1, 5});
    guard.addComponent<Rigidbody>().isKinematic = true;
    auto& guardLog = guard.addComponent<ContactLog>();
    GameObject& zone = scene.createObject("Zone", &guard.transform());
    auto& zoneBox = zone.addComponent<BoxCollider>();
    zoneBox.isTrigger = true;
    zoneBox.size = {1, 1, 1};
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& hero = mover({3, 0, 5});
    hero.getComponent<CharacterController>()->move({-3, 0, 0});
    ticks(1);
    EXPECT_EQ(zoneLog.count("enter:Hero"), 1);
    EXPECT_EQ(guardLog.count("enter:Hero"), 1);
    EXPECT_EQ(heroLog->count("enter:Zone"), 1);
}

// An animated part (a child box of a body that itself stands still) reaching
// into a trigger: the body's bounds follow the part, or the pair is never found.
TEST_F(TriggerContacts, ABodysChildBoxMovedAloneReachesATrigger) {
    GameObject& guard = scene.createObject("Guard");
    guard.transform().setPosition({4, 1, 5});
    guard.addComponent<Rigidbody>().isKinematic = true;
    GameObject& arm = box("Arm", {4, 1, 5}, {0.4f, 0.4f, 0.4f});
    arm.transform().setParent(&guard.transform());
    ticks(2);
    ASSERT_EQ(exitLog->count("enter:Arm"), 0);
    for (int i = 0; i < 8; ++i) {
        arm.transform().setLocalPosition(arm.transform().localPosition() + Vec3(-0.5f, 0, 0));
        ticks(1);
    }
    EXPECT_EQ(exitLog->count("enter:Arm"), 1);
}

// A guard's reach and catch zones overlap its own bones (kinematic bodies
// under its body) all the time: those pairs never report. Another guard's
// bones do, and so does a bone taken out of the rig.
TEST_F(TriggerContacts, TriggerOfARigHearsOtherRigsPartsButNotItsOwn) {
    auto rig = [&](const std::string& name, const Vec3& at) -> GameObject& {
        GameObject& root = scene.createObject(name);
        root.transform().setPosition(at);
        root.addComponent<Rigidbody>().isKinematic = true;
        GameObject& zone = scene.createObject(name + "Zone", &root.transform());
        auto& zoneBox = zone.addComponent<BoxCollider>();
        zoneBox.isTrigger = true;
        zoneBox.size = {2, 2, 2};
        GameObject& bone = scene.createObject(name + "Bone", &root.transform());
        bone.addComponent<Rigidbody>().isKinematic = true;
        bone.addComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        return root;
    };
    GameObject& a = rig("A", {-6, 3, 0});
    auto& log = a.addComponent<ContactLog>();
    GameObject& b = rig("B", {-6, 3, 10});
    ticks(2);
    EXPECT_TRUE(log.events.empty()) << log.events.front();

    b.transform().setPosition({-6, 3, 0.8f});  // B's bone inside A's zone (and A's bone in B's)
    ticks(2);
    EXPECT_EQ(log.count("enter:BBone"), 1);
    EXPECT_EQ(log.count("stay:BBone"), 1);
    EXPECT_EQ(log.count("enter:ABone"), 0);

    GameObject& bone = a.transform().find("ABone")->gameObject();
    bone.transform().setParent(nullptr);  // stays where it is, in the zone, now a rig of its own
    ticks(1);
    EXPECT_EQ(log.count("enter:ABone"), 1);
}

TEST_F(TriggerContacts, TriggerBoxReportsEachBoxOfABodyItOverlaps) {
    // A rag doll's bones: one kinematic body, two box colliders on child objects.
    GameObject& guard = scene.createObject("Guard");
    guard.transform().setPosition({0, 1, 8});
    guard.addComponent<Rigidbody>().isKinematic = true;
    auto part = [&](const char* name, float z) -> GameObject& {
        GameObject& o = scene.createObject(name, &guard.transform());
        o.transform().setLocalPosition({0, 0, z});
        o.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        return o;
    };
    part("Front", -1.5f);  // in the exit trigger (z 4 to 6) with the guard at z 7
    part("Back", 1.5f);
    ticks(1);
    EXPECT_TRUE(exitLog->events.empty());
    guard.transform().setPosition({0, 1, 7});
    ticks(1);
    EXPECT_EQ(exitLog->count("enter:Front"), 1);
    EXPECT_EQ(exitLog->count("enter:Back"), 0);
    // Turned half about the vertical, the back box comes in and the front one leaves.
    guard.transform().setEulerAngles({0, 180, 0});
    guard.transform().setPosition({0, 1, 6.5f});
    ticks(1);
    EXPECT_EQ(exitLog->count("enter:Back"), 1);
    EXPECT_EQ(exitLog->count("exit:Front"), 1);
}

// Overrides a callback its registered base class does not, without a
// registration of its own.
class Quiet : public Component {
    SL_COMPONENT(Quiet)
};
SL_REGISTER(Quiet) {}
class QuietButListening : public Quiet {
public:
    int entered = 0;
    void onTriggerEnter(Collider&) override { ++entered; }
};

TEST_F(TriggerContacts, ASubclassWithoutItsOwnRegistrationStillHearsItsContacts) {
    GameObject& guard = box("Guard", {0, 1, 5}, {1, 1, 1});
    guard.addComponent<Rigidbody>().isKinematic = true;
    auto& listener = guard.addComponent<QuietButListening>();
    ticks(1);
    EXPECT_EQ(listener.entered, 1);
}

enum class Removal { Deactivate, DisableCollider, Destroy };

const char* nameOf(Removal r) {
    return r == Removal::Deactivate ? "Deactivate" : r == Removal::DisableCollider ? "DisableCollider" : "Destroy";
}
std::ostream& operator<<(std::ostream& os, Removal r) { return os << nameOf(r); }

class TriggerExitOnRemoval : public TriggerContacts, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerExitOnRemoval, DeliversExitOnceToTheOtherSide) {
    GameObject& guard = box("Guard", {0, 1, 5}, {1, 1, 1});
    guard.addComponent<Rigidbody>().isKinematic = true;
    ticks(3);
    ASSERT_EQ(exitLog->count("enter:Guard"), 1);
    switch (GetParam()) {
        case Removal::Deactivate: guard.setActive(false); break;
        case Removal::DisableCollider: guard.getComponent<BoxCollider>()->setEnabled(false); break;
        case Removal::Destroy: GameObject::destroy(&guard); break;
    }
    ticks(3);
    EXPECT_EQ(exitLog->count("exit:Guard"), 1);
    EXPECT_EQ(exitLog->events.back(), "exit:Guard");
    EXPECT_EQ(PhysicsWorld::of(scene).triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Removals, TriggerExitOnRemoval,
                         ::testing::Values(Removal::Deactivate, Removal::DisableCollider, Removal::Destroy),
                         [](const auto& i) { return std::string(nameOf(i.param)); });

TEST_F(TriggerContacts, StaticAgainstStaticNeverReports) {
    box("Crate", {0, 1, 5}, {1, 1, 1});
    ticks(3);
    EXPECT_TRUE(exitLog->events.empty());
}

TEST_F(TriggerContacts, DeactivatingInsideAnEnterCallbackIsSafe) {
    // A melee volume that makes itself inactive when it strikes (the callback ends its own pair).
    struct Spent : Component {
        const ClassInfo& classInfo() const override { return ContactLog::staticClass(); }
        void onTriggerEnter(Collider&) override { gameObject().setActive(false); }
    };
    GameObject& guard = box("Guard", {0, 1, 5}, {1, 1, 1});
    guard.addComponent<Rigidbody>().isKinematic = true;
    scene.find("Exit")->addComponent<Spent>();
    ticks(3);
    EXPECT_FALSE(scene.findByPath("Exit")->activeSelf());
    EXPECT_EQ(PhysicsWorld::of(scene).triggerPairCount(), 0);
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

using TriggerPairs = PhysicsSceneTest;

TEST_F(TriggerPairs, TwoTriggersReportWhenOneHasABody) {
    // The hero's kinematic pick-up volume sweeping over a coin that is itself a trigger.
    GameObject& coin = box("Coin", {0, 0.5f, 4}, {0.5f, 0.5f, 0.5f}, true);
    auto& coinLog = coin.addComponent<ContactLog>();
    GameObject& pickup = box("Pickup", {0, 0.5f, 0}, {1, 1, 1}, true);
    pickup.addComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 40; ++i) {
        pickup.transform().translate({0, 0, 0.25f});
        ticks(1);
    }
    EXPECT_EQ(coinLog.count("enter:Pickup"), 1);
    EXPECT_EQ(coinLog.count("exit:Pickup"), 1);
}

TEST_F(TriggerPairs, RemovingTheBodyLeavesItsVolumesStatic) {
    GameObject& zone = box("Zone", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto& body = zone.addComponent<Rigidbody>();
    body.isKinematic = true;
    box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto& log = zone.addComponent<ContactLog>();
    ticks(2);
    ASSERT_EQ(log.count("enter:Crate"), 1);
    Component::destroy(&body);
    ticks(3);  // static against static: the pair ends
    EXPECT_EQ(log.count("exit:Crate"), 1);
}

}  // namespace
}  // namespace sl::test
