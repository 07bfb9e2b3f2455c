// The special enemy's template: every piece its behaviour relies on, the six
// colliders the hero's view search steps by, the joined rag doll and the
// clips that call its operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "enemies/FieldOfViewspecialenemy.h"
#include "enemies/specialenemy.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Slider.h"

namespace game {
namespace {

// Instantiates the shipped template in an empty scene and examines what hangs on it: components,
// references between pieces, layers, joints and clip events. It checks structure rather than
// behaviour, so no game frames are run; the clip test alone steps the Animator once. The template
// is instantiated anew for each test. `boss` and `special` are plain pointers into `scene`, valid
// as long as that fixture lives.
class SpecialTemplate : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so the tests can use
    // `boss` and `special` without checking them again.
    void SetUp() override {
        // Has to come before loadTemplate, which is given a name relative to this folder.
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        // The clock is static and shared by the tests of one program, so it is set back before
        // anything is created.
        sl::Time::reset();
        std::vector<std::string> errors;
        auto t = sl::Assets::loadTemplate("characters/specialenemy", &errors);
        ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
        boss = t->instantiate(scene);
        ASSERT_TRUE(boss);
        special = boss->getComponent<specialenemy>();
        ASSERT_TRUE(special);
    }
    sl::Scene scene;
    sl::GameObject* boss = nullptr;
    specialenemy* special = nullptr;
};

TEST_F(SpecialTemplate, CarriesEveryPieceItsBehaviourUses) {
    EXPECT_EQ(boss->tag, "specialenemy");
    EXPECT_TRUE(boss->getComponent<sl::NavMeshAgent>());
    EXPECT_TRUE(boss->getComponent<sl::Rigidbody>());
    EXPECT_TRUE(boss->getComponent<FieldOfViewspecialenemy>());
    // The loop runs over pointers to the references, so it tests the component's own members and
    // copies none of them.
    for (const sl::Ref<sl::GameObject>* piece : {&special->Destination, &special->objectgun, &special->objectaxe,
                                                 &special->axetrigger, &special->ucgen, &special->sliderobject})
        EXPECT_TRUE(*piece);
    ASSERT_TRUE(special->slider);
    // Found by its registered name, so the test needs no header of that component.
    EXPECT_TRUE(special->axetrigger->getComponent("enemycollisionenter")) << "the axe hurts the hero";
    // As a child of the axe, the trigger follows the weapon through the swing.
    EXPECT_TRUE(special->axetrigger->transform().isChildOf(&special->objectaxe->transform()));
    // The component holds the effect as a template name. Loading it here shows that the name leads
    // to a real template before a death needs it.
    EXPECT_TRUE(sl::Assets::loadTemplate(special->particle)) << "the death effect " << special->particle;
    int catchZones = 0;
    std::vector<sl::BoxCollider*> boxes;
    boss->getComponentsInChildren<sl::BoxCollider>(boxes, true);
    // Adds 1 for each trigger box that sits on a direct child of the root. Triggers deeper in the
    // hierarchy and boxes on the root itself are left out, so the total speaks for the catch
    // volume alone.
    for (auto* b : boxes) catchZones += b->isTrigger && b->gameObject().transform().parent() == &boss->transform();
    EXPECT_EQ(catchZones, 1) << "one volume that catches the hero";
}

// The highest sortingOrder of any canvas in a template file.
int highestCanvasOrder(const nlohmann::json& node) {
    // A start value far below the orders in use, so that a canvas with a negative order still
    // wins. A subtree without a canvas returns it unchanged.
    int best = -1000000;
    if (node.is_object()) {
        // value() throws on anything but an object, so is_object() is tested first. A canvas that
        // does not state its order counts as 0.
        if (node.value("type", "") == "Canvas")
            best = node.contains("fields") ? node["fields"].value("sortingOrder", 0) : 0;
        // Descends into each member whatever its key, so nested canvases are found at any depth.
        // Plain numbers and strings return the start value and leave the maximum alone: orders 0
        // and 10 below one node give 10.
        for (const auto& [key, value] : node.items()) best = std::max(best, highestCanvasOrder(value));
    } else if (node.is_array()) {
        for (const auto& value : node) best = std::max(best, highestCanvasOrder(value));
    }
    return best;
}

// Its bar is a widget pinned over its head on a canvas of its own, drawn after
// every canvas of the game scene (HUD, goal text, pause button, panels, ads),
// so nothing of the interface can cover it.
TEST_F(SpecialTemplate, HitPointBarIsPinnedOverItsHeadOnTheTopCanvas) {
    // Both references are used without further checks below, so the test stops here if either is
    // unset.
    ASSERT_TRUE(special->slider && special->sliderobject);
    auto* canvas = special->sliderobject->getComponent<sl::Canvas>();
    ASSERT_TRUE(canvas) << "the bar's holder is its own canvas";
    EXPECT_TRUE(special->slider->gameObject().getComponent<sl::ScreenAnchor>());
    EXPECT_TRUE(special->slider->transform().isChildOf(&special->sliderobject->transform()));
    EXPECT_GT(special->sliderobject->transform().localPosition().y, 2.9f) << "above the head";
    std::ifstream in(std::string(SIGHTLINE_ASSET_DIR) + "/scenes/game.json");
    // With exceptions switched off, a file that is missing or malformed gives a discarded value,
    // which the next line turns into a failure.
    const nlohmann::json game = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(game.is_discarded());
    // The order must be strictly higher, as a tie would not put the bar in front by its order.
    EXPECT_GT(canvas->sortingOrder, highestCanvasOrder(game));
}

TEST_F(SpecialTemplate, ExactlySixCollidersOnTheTargetLayerAndTheRagDollIsJoined) {
    std::vector<sl::Collider*> colliders;
    boss->getComponentsInChildren<sl::Collider>(colliders, true);
    int targets = 0;
    // Counts by the layer of the object that carries the collider, so two colliders on one object
    // count as two.
    for (auto* c : colliders) targets += c->gameObject().layerName() == "enemy" ? 1 : 0;
    EXPECT_EQ(targets, 6);
    std::vector<sl::Rigidbody*> bodies;
    boss->getComponentsInChildren<sl::Rigidbody>(bodies, true);
    std::vector<sl::CharacterJoint*> joints;
    boss->getComponentsInChildren<sl::CharacterJoint>(joints, true);
    EXPECT_EQ(bodies.size(), 12u) << "its own body and eleven pieces";
    EXPECT_EQ(joints.size(), 10u) << "every piece but the hips hangs from the one above it";
    for (auto* j : joints) {
        // Asserted, not expected, because the next line dereferences the connected body.
        ASSERT_TRUE(j->connectedBody) << j->gameObject().name;
        // The connected body must sit above the joint's own object in the hierarchy. A joint to a
        // sibling, or to a piece further down, fails here.
        EXPECT_TRUE(j->gameObject().transform().isChildOf(&j->connectedBody->transform())) << j->gameObject().name;
    }
}

TEST_F(SpecialTemplate, ClipsCallTheVolleyAndTheAxe) {
    auto* anim = boss->getComponent<sl::Animator>();
    ASSERT_TRUE(anim);
    // The controller is read after one short update, and the assertion below stops the test if
    // there is still none.
    anim->update(0.02f);
    const sl::AnimatorController* ctl = anim->controllerAsset();
    ASSERT_TRUE(ctl);
    auto events = [&](const char* state) {
        // A set drops order and repeats: the question is which operations a clip calls, not when
        // or how often.
        std::set<std::string> names;
        const auto& s = ctl->states[size_t(ctl->stateIndex(state))];
        // A state may have no clip. Its set then stays empty and the comparison below fails
        // instead of a null clip being read.
        if (s.clip)
            for (const auto& e : s.clip->events) names.insert(e.function);
        return names;
    };
    // The sets must match exactly, so an additional event in either clip fails too. The names have
    // to be spelled as the component's operations are, since clip events reach them by name.
    EXPECT_EQ(events("shoot"), (std::set<std::string>{"AttackPlayer"}));
    EXPECT_EQ(events("attack"), (std::set<std::string>{"istriggertrue", "istriggerfalse"}));
}

}  // namespace
}  // namespace game
