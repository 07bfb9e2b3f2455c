// The hero's motion, targeting window, view and health, in a small arena.
#include "combat/CombatFixture.h"
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include "player/FieldOfView.h"

namespace game {

// Reads the hero's per-frame flags after the hero's own frame tick (it is
// created later, so it ticks later), before the late tick clears them.
class HeroProbe : public sl::Component {
    SL_COMPONENT(HeroProbe)
public:
    bool gun = false;
    // Keeps a copy, so a test can still read the flag once the frame is over and the hero's own
    // has been cleared. With no hero registered it reads false.
    void update() override { gun = movement::instance && movement::instance->gun; }
};
SL_REGISTER(HeroProbe) {}

namespace {

// Gives each test an arena with a started hero, as if the first drag had already happened. Order
// matters in SetUp: old instances are cleared, the arena is built, one frame lets the hero start,
// and only then is the probe added, so that it ticks after the hero.
class Hero : public test::CombatFixture {
protected:
    void SetUp() override {
        // The instance pointers are static and outlive a test, so they are cleared before the base
        // fixture builds a new hero. Otherwise a test could begin with a pointer left by the
        // previous one.
        movement::instance.reset();
        FieldOfView::instance.reset();
        CombatFixture::SetUp();
        run(1);  // the hero registers and starts
        hero->say = 1;
        probe = &scene->createObject("Probe").addComponent<HeroProbe>();
        run(1);
    }
    // Builds a root with its colliders on child parts, all at the same spot and all on the enemy
    // layer. The number of colliders matters to the view search, which examines only every sixth
    // one it finds. The root is returned, while a search hit may be one of the parts.
    sl::GameObject& target(const std::string& name, const sl::Vec3& at, int colliders = 1) {
        sl::GameObject& o = scene->createObject(name);
        o.tag = "enemy";
        o.setLayerByName("enemy");
        o.transform().setPosition(at);
        // Kinematic, so gravity and contacts do not shift the target from the distance the test
        // chose.
        o.addComponent<sl::Rigidbody>().isKinematic = true;
        for (int i = 0; i < colliders; ++i) {
            sl::GameObject& part = scene->createObject(name + "Part", &o.transform());
            part.tag = "enemy";
            part.setLayerByName("enemy");
            part.addComponent<sl::SphereCollider>().radius = 0.3f;
        }
        return o;
    }
    HeroProbe* probe = nullptr;
};

TEST_F(Hero, FirstDeflectedFrameDoesNotMoveThenNineAndAHalfUnitsPerSecond) {
    const float z0 = hero->transform().position().z;
    // The hub would rewrite `move` from its joystick every frame; hold it by hand.
    hub->setEnabled(false);
    hub->move = {0, 0, 1};
    auto frame = [this] { run(1); };
    frame();
    EXPECT_NEAR(hero->transform().position().z, z0, 1e-4f) << "speed is still 0 on the first deflected frame";
    // The speed is set during the first frame but takes effect from the next one, which is why the
    // position above has not changed yet.
    EXPECT_EQ(hero->playerSpeed, 9.5f);
    // Forty frames make one second, so the distance covered equals the speed, 9.5 units.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_NEAR(hero->transform().position().z - z0, 9.5f, 0.05f);
    EXPECT_NEAR(hero->transform().position().y, 0, 1e-5f) << "the hero stays on the floor plane";
}

TEST_F(Hero, GunEngagesOnlyInsideItsDistanceWindow) {
    // Both ends of the window are excluded: exactly 2.2 and exactly 24 leave the gun down, while
    // 2.21 and 23.9 raise it.
    const std::pair<float, bool> cases[] = {{2.2f, false}, {2.21f, true}, {23.9f, true}, {24.0f, false}};
    for (auto& [d, engaged] : cases) {
        sl::GameObject& t = target("Target", hero->transform().position() + sl::Vec3(0, 0, d));
        hero->nearestEnemy = &t.transform();
        hero->viewtest = true;
        // No view component in this arena, so nothing rewrites viewtest.
        run(1);
        // Read through the probe, because the hero's own flag is cleared again by the late tick of
        // the same frame.
        EXPECT_EQ(probe->gun, engaged) << "distance " << d;
        // The target is removed and a frame is run before the next case, so that the targets do
        // not pile up in the arena.
        sl::GameObject::destroy(&t);
        run(1);
    }
}

// Near is 3 units away and Far about 6.1, both inside the view radius of 7.3. Each target examined
// overwrites nearestEnemy, so the one examined last stays, here Far, although Near is closer.
TEST_F(Hero, NearestEnemyIsTheLastVisibleTargetExaminedNotTheClosest) {
    sl::GameObject& view = scene->createObject("View", &hero->gameObject().transform());
    view.transform().setLocalPosition({0, 1, 0});
    auto& fov = view.addComponent<FieldOfView>();
    fov.targetMask = sl::Layers::bit(sl::Layers::nameToLayer("enemy"));
    run(1);
    ASSERT_EQ(FieldOfView::instance.get(), &fov);
    // Six colliders each, so the every-sixth search looks at one per target.
    target("Near", hero->transform().position() + sl::Vec3(0, 0, 3), 6);
    sl::GameObject& far = target("Far", hero->transform().position() + sl::Vec3(1, 0, 6), 6);
    run(3);
    ASSERT_TRUE(hero->nearestEnemy);
    // The hit is a collider's own object, so the comparison is with Far's first part and not with
    // the root that target() returned.
    EXPECT_EQ(&hero->nearestEnemy->gameObject(), &far.transform().children()[0]->gameObject());
    EXPECT_TRUE(hero->viewtest);
}

// The real guard templates, two in reach: the every-sixth search must look at
// both (each carries six colliders on the target layer).
TEST_F(Hero, TwoRealGuardsInReachAreBothExamined) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    sl::GameObject& view = scene->createObject("View", &hero->gameObject().transform());
    view.transform().setLocalPosition({0, 1, 0});
    auto& fov = view.addComponent<FieldOfView>();
    fov.targetMask = sl::Layers::bit(sl::Layers::nameToLayer("enemy"));
    run(1);
    const sl::Vec3 at = hero->transform().position();
    sl::GameObject* guards[2] = {};
    // Both places lie within the 7.3 view radius, at about 4.2 and 5.6 units, and on either side
    // of the hero's line ahead.
    const std::pair<const char*, sl::Vec3> placed[] = {{"characters/guard", {-1.2f, 0, 4}},
                                                       {"characters/guard_runner", {1.2f, 0, 5.5f}}};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> errors;
        auto tpl = sl::Assets::loadTemplate(placed[i].first, &errors);
        ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors[0]);
        // Turned by 180 degrees about the vertical axis, so the guards face back towards the hero.
        guards[i] = tpl->instantiate(*scene, nullptr, at + placed[i].second, sl::math::euler({0, 180, 0}));
        std::vector<sl::Collider*> colliders;
        guards[i]->getComponentsInChildren(colliders, true);
        int onTargetLayer = 0;
        for (auto* c : colliders) onTargetLayer += (fov.targetMask & sl::Layers::bit(c->gameObject().layer)) != 0;
        // Six per guard is what fits the search step. Twelve colliders in a row are examined at
        // positions 0 and 6, one on each guard. A template that gains or loses a collider on this
        // layer shifts those positions, and a guard may then be skipped or examined twice.
        EXPECT_EQ(onTargetLayer, 6) << placed[i].first;
    }
    run(3);
    // An ASSERT, since the next two lines index the list.
    ASSERT_EQ(fov.visibleTargets.size(), 2u);
    EXPECT_EQ(&fov.visibleTargets[0]->gameObject(), guards[0]);
    EXPECT_EQ(&fov.visibleTargets[1]->gameObject(), guards[1]);
}

// The hero's view indicator marks the reach of its view without covering the
// floor inside it: a thin ring at the view radius, never a filled disc.
TEST(HeroTemplate, ViewIndicatorIsAThinRingAtTheViewRadius) {
    sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
    auto hero = nlohmann::json::parse(*sl::Assets::readText("characters/hero.json"));
    // Searches the object tree depth first and gives null if the name is absent. It is a
    // std::function because the lambda has to call itself. The result points into the parsed hero
    // document, which must therefore stay alive while disc is in use.
    std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& n) -> const nlohmann::json* {
        if (n.value("name", "") == "ViewDisc") return &n;
        if (n.contains("children"))
            for (const auto& c : n["children"])
                if (auto* f = find(c)) return f;
        return nullptr;
    };
    const nlohmann::json* disc = find(hero["root"]);
    ASSERT_TRUE(disc);
    std::string mesh;
    for (const auto& c : (*disc)["components"])
        if (c["type"] == "MeshRenderer") mesh = c["fields"]["mesh"];
    auto text = sl::Assets::readText(mesh + ".json");
    ASSERT_TRUE(text) << "mesh " << mesh;
    // An object without a scale entry counts as scale 1. Only the x scale is read, and it is
    // applied to both floor axes.
    const float scale = disc->contains("scale") ? float((*disc)["scale"][0]) : 1.0f;
    const nlohmann::json ring = nlohmann::json::parse(*text);  // kept alive through the loop
    for (const auto& v : ring["vertices"]) {
        // Distance from the centre on the floor plane. A filled disc with a vertex at its centre
        // would give 0 here and fail the lower bound, while a ring at 7.3 lies inside the band.
        const float r = std::hypot(float(v[0]), float(v[2])) * scale;
        EXPECT_GT(r, 7.0f);
        EXPECT_LT(r, 7.4f);
    }
}

TEST_F(Hero, WalkingBackwardsShrinksTheViewOnTheNextTick) {
    sl::GameObject& view = scene->createObject("View", &hero->gameObject().transform());
    auto& fov = view.addComponent<FieldOfView>();
    target("Guard", hero->transform().position() + sl::Vec3(0, 0, 4));
    run(2);
    EXPECT_FLOAT_EQ(fov.viewRadius, 7.3f);
    hub->move = {0, 0, -1};
    scene->runFrame(0.02f);
    // One 0.02 second frame is enough to go from 7.3 to exactly 5.5, so the radius switches at
    // once and is not blended over time.
    EXPECT_FLOAT_EQ(fov.viewRadius, 5.5f);
}

TEST_F(Hero, HealthBarFallsToPointThreeAndTheNinthHitKills) {
    sl::GameObject& bar = scene->createObject("HPBar");
    auto& slider = bar.addComponent<sl::Slider>();
    scene->createObject("Icon", &bar.transform());
    scene->createObject("Value", &bar.transform());
    hub->slider = &bar;
    hero->slider = &slider;
    // Called by hand after both slider references are set, because the hero had already started in
    // SetUp, when there was no bar.
    hero->Starting();
    // After hit n the bar shows 0.9 - 0.1 * n, but no less than 0.3. Hit 1 gives 0.8 and hit 6
    // gives 0.3; hits 7 and 8 would give 0.2 and 0.1 and are held at 0.3.
    const float expected[] = {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.3f};
    for (int hit = 0; hit < 8; ++hit) {
        hero->DamageToPlayer(1);
        EXPECT_NEAR(slider.value(), expected[hit], 1e-4f) << "after hit " << hit + 1;
        seconds(0.5f);
    }
    EXPECT_EQ(hero->HP, 0);
    // Zero hit points is still alive. Death comes from the next hit that finds none left.
    EXPECT_FALSE(hero->die);
    hero->DamageToPlayer(1);
    EXPECT_TRUE(hero->die);
    EXPECT_FALSE(bar.activeSelf());
}

// 3 - 5 is stored as -2, without stopping at zero. The next hit must still kill, so the death
// check has to cover everything at or below zero; a comparison with exactly 0 would miss -2 and
// the hero could not die.
TEST_F(Hero, HitThatTakesHitPointsBelowZeroDoesNotMakeTheHeroImmortal) {
    hero->HP = 3;
    hero->DamageToPlayer(5);
    EXPECT_EQ(hero->HP, -2);
    hero->DamageToPlayer(1);
    EXPECT_TRUE(hero->die);
}

}  // namespace
}  // namespace game
