// The two guard templates: the layout the guard's behaviour relies on, the
// muzzle its shot turns, and the animation controller behind its parameters.
#include <gtest/gtest.h>

#include <set>

#include "enemies/FieldOfViewenemy.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace game {
namespace {

// Runs one set of tests on both entries of the variant table. The fixture loads a template by its
// address, puts a fresh copy into its own scene and turns it by 180 degrees, so changes made in
// one test don't reach the next. The tests then find pieces by child index, by name or by
// component type. The scene itself is not stepped here: the animation test advances the animator
// by hand and reads the state it lands in.
struct Variant {
    const char* address;
    const char* name;
    const char* model;    // the third child: "Enemynormal" selects the cover-only shot
};
const Variant kVariants[] = {
    {"characters/guard", "Enemynormal", "Enemynormal"},
    {"characters/guard_runner", "Enemyrunner", "Model"},
};

// Searches depth first, starting with `from` itself, and returns the first match in child order,
// so with duplicate names the earlier branch wins. Gives nullptr when nothing matches, which the
// callers test for.
sl::GameObject* findNamed(sl::GameObject& from, const std::string& name) {
    if (from.name == name) return &from;
    for (sl::Transform* c : from.transform().children())
        if (auto* found = findNamed(c->gameObject(), name)) return found;
    return nullptr;
}

class GuardTemplate : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        // The clock is shared by the whole test program, so it is put back before the template's
        // components are created.
        sl::Time::reset();
        std::vector<std::string> errors;
        auto t = sl::Assets::loadTemplate(GetParam().address, &errors);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `guard` without checking it.
        ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
        guard = t->instantiate(scene);
        // Facing away from world +z keeps the muzzle test honest: a muzzle that ignored the
        // guard's own turn would point 180 degrees off.
        guard->transform().setEulerAngles({0, 180, 0});
    }
    sl::Scene scene;
    sl::GameObject* guard = nullptr;
};

TEST_P(GuardTemplate, LayoutTheGuardReliesOn) {
    const Variant& v = GetParam();
    EXPECT_EQ(guard->name, v.name);
    EXPECT_EQ(guard->tag, "enemy");
    // Fatal, because the next line reads child 2 and needs at least three children.
    ASSERT_GE(guard->transform().childCount(), 3);
    EXPECT_EQ(guard->transform().child(2)->gameObject().name, v.model);

    auto* box = guard->getComponent<sl::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isTrigger);
    auto* cone = guard->getComponent<FieldOfViewenemy>();
    ASSERT_TRUE(cone && cone->viewMeshFilter);
    EXPECT_TRUE(cone->viewMeshFilter->getComponent<sl::MeshRenderer>());
    // Only the Wall bit is required; the mask may hold other layers as well.
    EXPECT_NE(cone->obstacleMask & sl::Layers::bit(sl::Layers::find("Wall")), 0u);

    sl::GameObject* axe = findNamed(*guard, "axe");
    ASSERT_TRUE(axe && axe->transform().childCount() > 0);
    // The hit volume is taken by position, as the axe's first child, so adding a child before it
    // breaks this lookup.
    auto* hit = axe->transform().child(0)->gameObject().getComponent<sl::BoxCollider>();
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isTrigger);
    EXPECT_TRUE(findNamed(*guard, "gun"));
    EXPECT_TRUE(findNamed(*guard, "ucgen"));
    sl::GameObject* bar = findNamed(*guard, "HPBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->getComponent("Slider"));

    std::vector<sl::Rigidbody*> bodies;
    guard->getComponentsInChildren(bodies, true);
    EXPECT_GE(bodies.size(), 12u);  // its own and the rag doll's
    // A body that is not kinematic is moved by the physics simulation rather than by animation and
    // code, so the rag doll's pieces have to start kinematic.
    for (auto* b : bodies) EXPECT_TRUE(b->isKinematic) << b->gameObject().name;
    std::vector<sl::BoxCollider*> colliders;
    guard->getComponentsInChildren(colliders, true);
    int triggers = 0;
    for (auto* c : colliders) triggers += c->isTrigger;
    EXPECT_GE(triggers, 2) << "the catch zone and the axe's hit volume";
}

// The stand-off shot turns the muzzle by Euler (-90, 0.82, 2) and must rise
// out of harm's way; the plain shot (no turn) flies level, straight ahead.
TEST_P(GuardTemplate, StandOffShotRisesAndThePlainShotFliesLevel) {
    sl::GameObject* muzzle = findNamed(*guard, "Destination");
    ASSERT_TRUE(muzzle);
    EXPECT_GT(muzzle->transform().position().y, 1.0f);
    muzzle->transform().setLocalRotation(sl::math::euler({-90, 0.82f, 2}));
    // A pitch of -90 points forward straight up; 0.99 leaves room for about 8 degrees off the
    // vertical.
    EXPECT_GT(muzzle->transform().forward().y, 0.99f) << "stand-off shot";
    muzzle->transform().setLocalRotation(sl::math::euler({0, 0, 0}));
    // The angle is in degrees and is taken against the guard's own forward. The height check after
    // it is much stricter than this one degree.
    EXPECT_LT(sl::math::angle(muzzle->transform().forward(), guard->transform().forward()), 1.0f) << "plain shot";
    EXPECT_NEAR(muzzle->transform().forward().y, 0.0f, 1e-4f);
}

TEST_P(GuardTemplate, ParametersSelectTheGuardStates) {
    auto* anim = guard->getComponent<sl::Animator>();
    ASSERT_TRUE(anim);
    const char* params[] = {"isIdle", "waitidle", "isWalking", "slowwalking", "attack",
                            "isShoot", "isrunshoot", "hurt", "isDie", "wall"};
    struct Case {
        std::set<std::string> raised;
        const char* state;
    };
    // The pairs fix which parameter wins when two are raised: attack over idle, hurt over shoot,
    // death over hurt.
    const Case cases[] = {
        {{"isIdle"}, "idle"},
        {{"isIdle", "waitidle"}, "waitidle"},  // a standing guard's usual pose
        {{"slowwalking"}, "patrol"},
        {{"isWalking"}, "walk"},
        {{"isrunshoot"}, "run"},
        {{"isShoot"}, "shoot"},
        {{"isIdle", "attack"}, "attack"},
        {{"hurt", "isShoot"}, "hurt"},
        {{"isDie", "hurt"}, "death"},
    };
    for (const Case& c : cases) {
        // Writes all ten parameters, false for those not raised, so no flag carries over from the
        // case before. The animator does keep its state between cases, so the order of the table
        // also decides which transitions are taken.
        for (const char* p : params) anim->setBool(p, c.raised.count(p) > 0);
        anim->update(0.02f);
        anim->update(0.02f);
        // The expected state has to be reached within the two steps, 0.04 s in all.
        EXPECT_EQ(anim->currentStateName(), c.state);
    }

    // Collects the function names of a state's clip events. A set drops repeats and order, and a
    // state without a clip gives an empty set, which is also what the death check accepts.
    auto events = [&](const char* state) {
        std::set<std::string> names;
        const sl::AnimatorController* ctl = anim->controllerAsset();
        const auto& s = ctl->states[size_t(ctl->stateIndex(state))];
        if (s.clip)
            for (const auto& e : s.clip->events) names.insert(e.function);
        return names;
    };
    EXPECT_EQ(events("shoot"), (std::set<std::string>{"AttackPlayer"}));
    EXPECT_EQ(events("run"), (std::set<std::string>{"AttackPlayer"}));
    EXPECT_EQ(events("attack"), (std::set<std::string>{"istriggertrue", "istriggerfalse"}));
    EXPECT_TRUE(events("death").empty()) << "the guard's death sequence runs in code";
}

// GoogleTest finds this through the argument's namespace and uses it to show the parameter in its
// messages instead of raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// Test names may hold only letters, digits and underscores, so the suffix comes from `name`; the
// address contains a slash.
INSTANTIATE_TEST_SUITE_P(Variants, GuardTemplate, ::testing::ValuesIn(kVariants),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
