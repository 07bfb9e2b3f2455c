/*
 * Checks ray casts, sphere casts and sphere overlaps against small scenes whose hit distances can
 * be worked out by hand. Most tests place colliders through the shared fixture, call the static
 * Physics functions and compare the hit or the filled buffer with the geometry. Those functions
 * take no scene argument: the last test shows that they answer for the current scene. Changes made
 * by code between two queries reach them through an explicit sync or a new frame.
 */
#include "PhysicsTestKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace sl::test {
namespace {

using Queries = PhysicsSceneTest;

TEST_F(Queries, RayIsBlockedOnlyByLayersInItsMask) {
    GameObject& wall = box("Wall", {0, 1, 5}, {4, 2, 0.5f});
    wall.setLayerByName("Wall");
    GameObject& target = box("Target", {0, 1, 10}, {1, 2, 1});
    target.setLayerByName("enemy");
    // Spans z = 1.5 to 2.5, in front of the wall, so it would be the first hit of the next two
    // casts if they counted triggers.
    box("Zone", {0, 1, 2}, {2, 2, 1}, true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 100, Layers::mask({"Wall", "enemy"}), false));
    EXPECT_EQ(hit.gameObject(), &wall);
    // Distance runs to the near face, not the centre: 5 - 0.5 / 2 = 4.75. The target's face is
    // likewise at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 100, Layers::mask({"enemy"}), false));
    EXPECT_EQ(hit.gameObject(), &target);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // The trigger volume counts only when asked; maxDistance cuts the ray short.
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 100, Layers::kAll, true));
    EXPECT_EQ(hit.gameObject()->name, "Zone");
    // The target's face at 9.5 lies beyond the 9.0 limit. The hit pointer may be null when only
    // the yes or no matters.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, nullptr, 9.0f, Layers::mask({"enemy"}), false));
    // A zero direction gives no ray to follow and must report a miss.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 0}, &hit));
}

// The body sits on the parent and the shapes on its children. A hit must name the child whose
// collider was struck, while rigidbody() leads up to the parent's body. The two rays run at the
// heights of the two children, y = 3 and y = 1.
TEST_F(Queries, RayHitsTheRightColliderOfACompoundBody) {
    GameObject& guard = scene.createObject("Guard");
    guard.transform().setPosition({0, 0, 5});
    guard.addComponent<Rigidbody>().isKinematic = true;
    GameObject& head = scene.createObject("Head", &guard.transform());
    head.transform().setLocalPosition({0, 3, 0});
    head.addComponent<SphereCollider>().radius = 0.5f;
    GameObject& legs = scene.createObject("Legs", &guard.transform());
    legs.transform().setLocalPosition({0, 1, 0});
    legs.addComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 3, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.gameObject(), &head);
    EXPECT_EQ(hit.rigidbody(), guard.getComponent<Rigidbody>());
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.gameObject(), &legs);
}

TEST_F(Queries, OverlapSphereReturnsExactlyTheCollidersWithinTheRadius) {
    box("Inside", {2, 0, 0}, {1, 1, 1});
    box("Touching", {0, 0, 3.4f}, {1, 1, 1});   // face at 2.9
    box("Corner", {2.6f, 0, 2.6f}, {1, 1, 1});  // nearest corner at distance 2.97
    box("CornerOut", {2.8f, 0, 2.8f}, {1, 1, 1});  // nearest corner at 3.25
    ball("Outside", {-3.6f, 0, 0}, 0.5f, false);  // surface at 3.1
    box("Zone", {0, 0, -2}, {1, 1, 1}, true);
    Collider* found[8] = {};
    int dropped = -1;
    const int n = Physics::overlapSphere({0, 0, 0}, 3.0f, found, 8, Layers::kAll, true, &dropped);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(found[i]->gameObject().name);
    // Results are expected in creation order, not by distance: Zone's near face is 1.5 away, as
    // close as Inside's, yet it comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Touching", "Corner", "Zone"}));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 3.0f, found, 8, Layers::kAll, false), 3);
}

TEST_F(Queries, FullBufferKeepsTheFirstHitsAndCountsTheRest) {
    for (int i = 0; i < 5; ++i) box("B" + std::to_string(i), {float(i), 0, 0}, {0.5f, 0.5f, 0.5f});
    Collider* found[3] = {};
    Collider* sentinel = reinterpret_cast<Collider*>(0x1);
    // Only the first two slots are offered to the query. The sentinel is an address to compare and
    // must never be dereferenced; if it changes, the query wrote past its capacity.
    Collider* guarded[4] = {nullptr, nullptr, sentinel, sentinel};
    int dropped = 0;
    EXPECT_EQ(Physics::overlapSphere({2, 0, 0}, 10.0f, guarded, 2, Layers::kAll, true, &dropped), 2);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(guarded[2], sentinel);
    // B2 is centred on the query point, yet B0 is kept, so a full buffer does not favour the
    // nearest.
    EXPECT_EQ(guarded[0]->gameObject().name, "B0");
    // A capacity of zero stores nothing but still counts all five overlaps as dropped.
    EXPECT_EQ(Physics::overlapSphere({2, 0, 0}, 10.0f, found, 0, Layers::kAll, true, &dropped), 0);
    EXPECT_EQ(dropped, 5);

    RaycastHit hits[2];
    EXPECT_EQ(Physics::raycastAll({-5, 0, 0}, {1, 0, 0}, hits, 2, 100, Layers::kAll, true, &dropped), 2);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(hits[0].gameObject()->name, "B0");
    EXPECT_EQ(hits[1].gameObject()->name, "B1");
}

TEST_F(Queries, MeshColliderBlocksRaysAndSphereCasts) {
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // This winding makes both triangle normals point to +y, toward the casts that come from above.
    quad->indices = {0, 2, 1, 0, 3, 2};
    GameObject& floor = scene.createObject("Floor");
    floor.addComponent<MeshCollider>().mesh = quad;
    floor.transform().setPosition({0, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 5, 1}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject(), &floor);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::sphereCast({1, 5, 1}, 0.5f, {0, -1, 0}, &hit));
    // The distance is how far the sphere's centre travels: it stops at y = 1 + 0.5 = 1.5, which is
    // 5 - 1.5 = 3.5 from the start.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-2f);
    EXPECT_FALSE(Physics::raycast({8, 5, 1}, {0, -1, 0}, &hit));
}

TEST_F(Queries, MovedObjectsAreSeenAfterSync) {
    GameObject& b = box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    b.transform().setPosition({10, 0, 5});
    // No frame runs between the move and the next query, so the new position has to be pushed to
    // the physics world by hand.
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    b.transform().setPosition({0, 0, 5});
    ticks(1);  // a new frame phase syncs by itself
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

// Uses no fixture because it needs two scenes with separate lifetimes, so it resets Time itself.
TEST(PhysicsWorlds, EachSceneHasItsOwnWorld) {
    Time::reset();
    auto first = std::make_unique<Scene>("first");
    GameObject& wall = first->createObject("Wall");
    wall.addComponent<BoxCollider>();
    wall.transform().setPosition({0, 0, 5});
    first->makeCurrent();
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    // A reloaded scene starts empty, and the old one's colliders leave with it.
    Scene second("second");
    // Switching the current scene redirects the static queries, although the first scene and its
    // wall still exist.
    second.makeCurrent();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_NE(&PhysicsWorld::of(*first), &PhysicsWorld::of(second));
    // Destroying a scene that is no longer current must leave queries on the current one working
    // and still empty.
    first.reset();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace sl::test
