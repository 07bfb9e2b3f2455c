// Transforms, activation, lookup, paths and the registered instance.
#include <gtest/gtest.h>

#include <functional>

#include "support/CallerLine.h"

#include "platform/scene/Component.h"
#include "platform/scene/Instance.h"
#include "support/SceneFixture.h"

namespace sl {

// A component that keeps its first live instance in a static Ref, for the registration test below.
class Singleton : public Component {
    SL_COMPONENT(Singleton)
public:
    // Outlives every scene and test in the process. Being a Ref it empties when its target is
    // destroyed, so it never points at a dead component.
    static inline Ref<Singleton> instance;
    // Does not replace a holder that is still alive, so calling it from each new component is
    // harmless.
    void awake() override { registerInstance(instance, this); }
};
// The body is empty because the type has no fields or operations to expose.
SL_REGISTER(Singleton) {}

namespace {

using Hierarchy = test::SceneFixture;

// Allows 1e-4 per axis, since turning through sines and cosines leaves small rounding errors.
void expectNear(const Vec3& a, const Vec3& b, SL_CALLER) {
    SL_TRACE_CALLER;
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Hierarchy, WorldPlacementComposesThroughParents) {
    auto& parent = object("P");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(math::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    // Scale applies first, then rotation, then the offset: (0, 0, 1) becomes (0, 0, 2), then (2,
    // 0, 0), then (12, 0, 0).
    auto& child = object("C", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // Yaw 90 turns local +z into world +x; scale 2 doubles the offset.
    expectNear(child.transform().position(), {12, 0, 0});
    // Stays of unit length although the parent scales by 2.
    expectNear(child.transform().forward(), {1, 0, 0});
    parent.transform().setLocalPosition({0, 5, 0});
    // The position was already read above, so this also catches a stale cached value: (2, 0, 0)
    // plus the new parent offset is (2, 5, 0).
    expectNear(child.transform().position(), {2, 5, 0});
}

TEST_F(Hierarchy, PlacementChangesAboveMoveTheChangeCountAndReadsDoNot) {
    // Caches of world placements (the physics world's) trust an unchanged count.
    auto& root = object("Root");
    // A chain of three, so changes have to travel through a parent as well as from the direct one.
    auto& mid = object("Mid", &root.transform());
    auto& leaf = object("Leaf", &mid.transform());
    auto& other = object("Other");
    const Transform& t = leaf.transform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Runs in order on the same objects, so each step starts from the placement the former ones
    // left. The last one moves the middle object, and the leaf with it, under another root.
    const Step steps[] = {
        {"the leaf moves", [&] { leaf.transform().setLocalPosition({1, 0, 0}); }},
        {"the parent turns", [&] { mid.transform().setLocalRotation(math::euler(0, 30, 0)); }},
        {"the root scales", [&] { root.transform().setLocalScale({2, 2, 2}); }},
        {"the root moves again while the leaf was not read", [&] { root.transform().setLocalPosition({0, 1, 0}); }},
        {"the parent changes", [&] { mid.transform().setParent(&other.transform(), false); }},
    };
    for (const Step& step : steps) {
        (void)t.position();  // read, as a sync does
        // Taken after a read, then compared after further reads, so that a change seen later can
        // only come from the step.
        const std::uint32_t before = t.changes();
        (void)t.position();
        (void)t.rotation();
        EXPECT_EQ(t.changes(), before) << "reading changes nothing, before " << step.what;
        step.change();
        // Only inequality is required; how far the count moves per change is left open.
        EXPECT_NE(t.changes(), before) << step.what;
    }
    (void)t.position();
    const std::uint32_t settled = t.changes();
    other.transform().setLocalPosition(other.transform().localPosition());
    EXPECT_NE(t.changes(), settled) << "setting the same value still counts: only a cache that compares may skip";
    (void)t.position();
    const std::uint32_t now = t.changes();
    // Creates and moves an object outside the leaf's chain of parents.
    object("Unrelated").transform().setLocalPosition({9, 9, 9});
    EXPECT_EQ(t.changes(), now) << "objects elsewhere leave it alone";
}

TEST_F(Hierarchy, SetParentKeepsWorldPlacementOrLocalValues) {
    auto& a = object("A");
    a.transform().setLocalPosition({5, 0, 0});
    auto& b = object("B");
    b.transform().setLocalPosition({1, 2, 3});
    // True keeps the world placement, so the local x becomes 1 - 5 = -4.
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 2, 3});
    expectNear(b.transform().localPosition(), {-4, 2, 3});
    auto& c = object("C");
    c.transform().setLocalPosition({1, 2, 3});
    // False keeps the local values, so the world x becomes 5 + 1 = 6.
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().position(), {6, 2, 3});
    EXPECT_EQ(a.transform().childCount(), 2);
    // Children keep the order in which they were attached; an index past the end gives null.
    EXPECT_EQ(a.transform().child(1), &c.transform());
    EXPECT_EQ(a.transform().child(2), nullptr);
}

TEST_F(Hierarchy, ActiveInHierarchyFollowsAncestors) {
    auto& a = object("A");
    auto& b = object("B", &a.transform());
    auto& c = object("C", &b.transform());
    // Clears only b's own flag. The child c keeps its own flag set and is inactive just through
    // its ancestor.
    b.setActive(false);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    b.setActive(true);
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // Both b and c have their own flags set at this point; only a holds c down, so detaching is
    // enough.
    c.transform().setParent(nullptr);
    EXPECT_TRUE(c.activeInHierarchy()) << "leaving an inactive parent activates";
}

TEST_F(Hierarchy, PathsAndLookupByPathTagAndName) {
    auto& root = object("Root");
    object("Item", &root.transform());
    auto& second = object("Item", &root.transform());
    auto& third = object("Item", &root.transform());
    third.tag = "gold";
    // Siblings of one name are numbered from zero, so [1] is the second item and [3] is past the
    // last of three.
    EXPECT_EQ(second.path(), "Root/Item[1]");
    EXPECT_EQ(scene->findByPath("Root/Item[2]"), &third);
    EXPECT_EQ(scene->findByPath("Root/Item[3]"), nullptr);
    EXPECT_EQ(scene->findByPath("Root/Missing"), nullptr);
    EXPECT_EQ(scene->findWithTag("gold"), &third);
    third.setActive(false);
    EXPECT_EQ(scene->findWithTag("gold"), nullptr) << "inactive objects are not found by tag";
    EXPECT_EQ(scene->findByPath("Root/Item[2]"), &third) << "paths reach inactive objects";
}

TEST_F(Hierarchy, FirstLiveInstanceStaysRegisteredUntilDestroyed) {
    // Clears what an earlier test in the process may have left registered.
    Singleton::instance.reset();
    auto& a = object("A").addComponent<Singleton>();
    auto& b = object("B").addComponent<Singleton>();
    EXPECT_EQ(Singleton::instance.get(), &a);
    GameObject::destroy(&a.gameObject());
    frames(1);
    // The other live component is not promoted; the place stays empty until a new one wakes.
    EXPECT_FALSE(Singleton::instance);
    auto& c = object("C").addComponent<Singleton>();
    EXPECT_EQ(Singleton::instance.get(), &c) << "a new one registers once the old one is gone";
    (void)b;
}

TEST_F(Hierarchy, RefsOfSurvivorsStayValidWhenOthersAreDestroyed) {
    auto& a = object("A");
    auto& b = object("B");
    Ref<GameObject> ra(&a), rb(&b);
    GameObject::destroy(&a);
    // Destruction happens at the end of a frame, so one has to run before the Refs are checked.
    frames(1);
    EXPECT_FALSE(ra);
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->name, "B");
}

}  // namespace
}  // namespace sl
