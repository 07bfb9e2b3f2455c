// Placing bundles on the stack and finding the anchors, in a small arena with
// a stand-in hero model: catalogue -> holder -> model -> hips -> container.
#include <ostream>
#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "player/StackManager.h"
#include "progression/CharacterManager.h"

namespace game {
namespace {

// Builds the chain of objects that StackManager searches for its anchors, under the arena's hero.
// The container holds a base and two anchors, one per column, and tests reach them through
// anchor().
class Stack : public test::CombatFixture {
protected:
    void SetUp() override {
        StackManager::instance.reset();
        CharacterManager::instance.reset();
        CombatFixture::SetUp();
        // Kept inactive so the catalogue's own start-up stays out of these tests.
        sl::GameObject& catalogue = scene->createObject("Catalogue", &hero->transform());
        catalogue.setActive(false);
        // Set by hand, as the catalogue is inactive and this instance is where the search for the
        // anchors begins.
        CharacterManager::instance = &catalogue.addComponent<CharacterManager>();
        sl::Transform* at = &catalogue.transform();
        // Each new object becomes the parent of the next, so at ends on StackHolder, four levels
        // below the catalogue.
        for (const char* name : {"ModelHolder", "Model", "hips", "StackHolder"}) at = &scene->createObject(name, at).transform();
        container = at;
        container->setLocalPosition({0, 1.3f, -0.2f});
        // Takes child position 0, so the anchors come at 1 and 2. anchor() relies on this order.
        scene->createObject("base", container);
        for (float x : {-0.11f, 0.11f}) {
            sl::Transform& anchor = scene->createObject("anchor", container).transform();
            anchor.setLocalPosition({x, 0, 0});
            // The height scale 0.06 is the first step of a column: the first bundle lands 0.06
            // from its anchor.
            anchor.setLocalScale({0.2f, 0.06f, 0.14f});
        }
        stack = &scene->createObject("CoinMagnet", &hero->transform()).addComponent<StackManager>();
    }
    // The bundle starts away from the hero and tilted, so a pick-up that failed to move or align
    // it would show. Only its height varies between cases; the other two sizes match the anchor's.
    sl::GameObject& bundle(float height) {
        sl::GameObject& o = scene->createObject("Bundle");
        o.transform().setPosition({3, 0.1f, 5});
        o.transform().setEulerAngles({30, 0, 10});
        o.transform().setLocalScale({0.2f, height, 0.14f});
        return o;
    }
    sl::Transform* anchor(int column) const { return container->children()[size_t(column + 1)]; }

    sl::Transform* container = nullptr;
    StackManager* stack = nullptr;
};

// While start_ is false the manager may tick but must not take any anchors. One frame after it
// turns true, both columns are ready, and their tops are the anchors themselves because nothing is
// stacked yet.
TEST_F(Stack, AnchorsAreFoundOnlyOnceTheHeroModelIsInPlace) {
    hero->start_ = false;
    run(3);
    EXPECT_FALSE(stack->parent);
    EXPECT_FALSE(stack->prevObject);
    hero->start_ = true;
    run(1);
    EXPECT_EQ(stack->parent.get(), container);
    EXPECT_EQ(stack->prevObject.get(), anchor(0));
    EXPECT_EQ(stack->prevObject2.get(), anchor(1));
    EXPECT_EQ(stack->totalstacksize, 10);
}

struct Placement {
    const char* name;
    std::vector<float> heights;  // local height scale of each bundle, in pick-up order
    bool downOrUp;
    std::vector<int> column;     // expected column of each bundle (0: first)
    std::vector<float> y;        // expected local height in the container
    float lastStep;              // distanceBetweenObjects after the last one
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

// Stack already derives from a gtest test class, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class StackPlacement : public Stack, public ::testing::WithParamInterface<Placement> {};

TEST_P(StackPlacement, EachBundleStepsByThePreviousTopsHeightScale) {
    const Placement& c = GetParam();
    // Two frames let the manager find its anchors, which PickUp needs.
    run(2);
    hero->transform().setEulerAngles({0, 90, 0});  // the stack turns with the hero
    ASSERT_TRUE(stack->parent);
    for (size_t i = 0; i < c.heights.size(); ++i) {
        sl::GameObject& b = bundle(c.heights[i]);
        stack->PickUp(&b, true, "Untagged", c.downOrUp);
        const sl::Transform& a = *anchor(c.column[i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(b.transform().parent(), container);
        EXPECT_EQ(b.tag, "Pick") << "on the stack whatever tag it was given";
        EXPECT_EQ(b.layerName(), "picked");
        EXPECT_NEAR(b.transform().localPosition().x, a.localPosition().x, 1e-5f);
        EXPECT_NEAR(b.transform().localPosition().y, c.y[i], 1e-5f);
        // The dot product of two unit quaternions is 1 when they hold the same rotation, so one
        // number compares the whole orientation.
        EXPECT_NEAR(glm::dot(b.transform().rotation(), a.rotation()), 1.0f, 1e-5f) << "the anchor's world rotation";
        EXPECT_NEAR(b.transform().localScale().y, c.heights[i], 1e-5f) << "its own size is kept";
    }
    EXPECT_EQ(stack->stacksize, int(c.heights.size()));
    EXPECT_NEAR(stack->distanceBetweenObjects, c.lastStep, 1e-5f);
}

const std::vector<float> kEleven(11, 0.08f);


// Downwards subtracts the same steps: -0.06, then -0.06 - 0.08 = -0.14, while the stored step
// stays positive. In the last case the tenth bundle lies at 0.06 + 9 * 0.08 = 0.78, and the
// eleventh starts again at 0.06 on the second anchor, which also makes the last step 0.06.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackPlacement,
    ::testing::Values(
        Placement{"SameSizeUpwards", {0.08f, 0.08f, 0.08f}, true, {0, 0, 0}, {0.06f, 0.14f, 0.22f}, 0.08f},
        Placement{"SizesDifferStepByTheTopBelow", {0.2f, 0.05f, 0.1f}, true, {0, 0, 0}, {0.06f, 0.26f, 0.31f}, 0.05f},
        Placement{"Downwards", {0.08f, 0.1f}, false, {0, 0}, {-0.06f, -0.14f}, 0.08f},
        Placement{"EleventhOnTheSecondAnchor", kEleven, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                  {0.06f, 0.14f, 0.22f, 0.30f, 0.38f, 0.46f, 0.54f, 0.62f, 0.70f, 0.78f, 0.06f}, 0.06f}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
