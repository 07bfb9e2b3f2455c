// The floor button's door variant in a small arena: one tween per step-on,
// the door's path unchanged, and the laser variant's smoothing.
#include <gtest/gtest.h>

#include "combat/electricbutton.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Tween.h"
#include "tests/combat/CombatFixture.h"

namespace game::test {
namespace {

class FloorButtonTest : public CombatFixture {
protected:
    void build(int level) {
        sl::Prefs::deleteAll();
        if (level >= 0) sl::Prefs::setInt("LevelId", level);
        sl::GameObject& pad = volume("Button", {0, 0.5f, 3}, {1.4f, 1, 1.4f});
        button = &pad.addComponent<electricbutton>();
        auto child = [&](const std::string& name, sl::Vec3 at) -> sl::GameObject& {
            sl::GameObject& o = scene->createObject(name);
            o.transform().setParent(&pad.transform(), false);
            o.transform().setLocalPosition(at);
            return o;
        };
        button->button = &child("Up", {0, 0, 0});
        button->kapalibutton = &child("Down", {0, 0, 0});
        button->laser = &child("Laser", {0, 0.4f, 2.5f});
        button->door = &child("Door", {0, 0.45f, 2.5f});
        button->konum = &child("Open", {3.2f, 0.45f, 2.5f});
        run(2);
    }
    void TearDown() override {
        sl::Prefs::deleteAll();
        CombatFixture::TearDown();
    }
    sl::Transform& door() { return button->door->transform(); }
    electricbutton* button = nullptr;
};

TEST_F(FloorButtonTest, ALongStandStartsOneDoorTweenThatStillArrivesOnTime) {
    build(4);
    walkHero({0, 0, 0.5f}, 6);  // onto the button, then stand
    ASSERT_TRUE(button->laserbool);
    const float closedX = door().localPosition().x;
    EXPECT_TRUE(sl::Tween::isTweening(door()));
    seconds(0.25f);
    EXPECT_FLOAT_EQ(door().localPosition().x, closedX) << "waiting out smoothness";
    seconds(0.25f);
    EXPECT_GT(door().localPosition().x, closedX);
    // Delay 0.3 s + 1 s from the step-on: the one tween has ended, although the
    // hero never left (a tween per frame would keep it going for as long again).
    seconds(0.85f);
    EXPECT_FALSE(sl::Tween::isTweening(door()));
    EXPECT_EQ(door().localPosition(), button->konum->transform().localPosition());
    seconds(2.0f);
    EXPECT_FALSE(sl::Tween::isTweening(door())) << "no new tween while the hero stays";
    EXPECT_TRUE(button->laserbool);
}

TEST_F(FloorButtonTest, VariantFollowsTheStoredLevelNumber) {
    struct Case {
        int stored;  // -1: none stored
        bool laser;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{7, true}, Case{8, false}}) {
        TearDown();
        SetUp();
        build(c.stored);
        EXPECT_EQ(button->laser->activeSelf(), c.laser) << c.stored;
        EXPECT_EQ(button->door->activeSelf(), !c.laser) << c.stored;
        EXPECT_TRUE(button->button->activeSelf());
        EXPECT_FALSE(button->kapalibutton->activeSelf());
    }
}

TEST_F(FloorButtonTest, TheLaserEasesTowardItsSideAndIsGoneOnceTheHeroStepsOff) {
    build(3);
    walkHero({0, 0, 0.5f}, 6);
    seconds(0.3f);
    const float x = button->laser->transform().localPosition().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, electricbutton::kLaserOpenX);
    EXPECT_FLOAT_EQ(button->laser->transform().localPosition().y, 0.4f);
    walkHero({0, 0, 0.5f}, 8);  // off the far side
    EXPECT_FALSE(button->laserbool);
    EXPECT_FALSE(button->laser->activeSelf());
    walkHero({0, 0, -0.5f}, 8);  // back over it
    EXPECT_FALSE(button->laser->activeSelf());
}

}  // namespace
}  // namespace game::test
