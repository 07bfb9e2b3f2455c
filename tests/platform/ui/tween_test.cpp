/*
 * Checks the easing curves and the tweens that move a transform's local position. Some cases build
 * a Tween and hand advance() their own time steps; others start one with Tween::moveLocal and let
 * Scene::runFrame carry it. Time is global, so the fixture resets it before and after each of its
 * cases.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Tween.h"

namespace sl {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    void TearDown() override { Time::reset(); }
    Scene scene{"tween-test"};
    GameObject& door = scene.createObject("Door");
};

TEST_F(TweenTest, WaitsForItsDelayThenEasesOutToExactlyTheTarget) {
    door.transform().setLocalPosition({0, 0, 0});
    Tween t(door.transform(), {0, 0, 4}, 1.0f);
    t.setDelay(0.5f);
    EXPECT_FALSE(t.advance(0.25f));
    door.transform().setLocalPosition({0, 0, 2});  // moved during the delay: the tween starts from here
    // The two 0.25 s steps use up exactly the 0.5 s delay, so none is left for the move and z
    // stays 2.
    EXPECT_FALSE(t.advance(0.25f));
    EXPECT_FLOAT_EQ(door.transform().localPosition().z, 2);
    EXPECT_FALSE(t.advance(0.5f));
    EXPECT_FLOAT_EQ(door.transform().localPosition().z, 2 + 2 * 0.75f);  // ease-out: 3/4 of the way at half time
    // Half of the 1 s move is done, so 0.7 s overshoots; the result must still be exactly the
    // target.
    EXPECT_TRUE(t.advance(0.7f));
    EXPECT_EQ(door.transform().localPosition(), Vec3(0, 0, 4));
}

TEST(Easing, EndsAndMidpoints) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic}) {
        EXPECT_FLOAT_EQ(easeValue(e, 0), 0);
        EXPECT_FLOAT_EQ(easeValue(e, 1), 1);
        // Input past the end holds at 1.
        EXPECT_FLOAT_EQ(easeValue(e, 2), 1);
    }
    EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(easeValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(easeValue(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, RunsOnGameTimeFromTheFrameAfterItStarts) {
    scene.runFrame(0.02f);
    Tween::moveLocal(door.transform(), {10, 0, 0}, 0.1f).setEase(Ease::Linear);
    Time::timeScale() = 0;
    scene.runFrame(0.02f);
    scene.runFrame(0.02f);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 0);
    Time::timeScale() = 1;
    // The stopped frames took up the starting frame, so all of 0.05 s counts: half of 0.1 s, x =
    // 5.
    scene.runFrame(0.05f);
    EXPECT_NEAR(door.transform().localPosition().x, 5, 1e-4f);
    // A second tween started meanwhile does not cut the first short.
    Tween::moveLocal(door.transform(), {10, 0, 0}, 1.0f);
    scene.runFrame(0.05f);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 10);
}

TEST_F(TweenTest, EndsQuietlyWhenItsObjectIsDestroyed) {
    Tween t(door.transform(), {1, 1, 1}, 1.0f);
    GameObject::destroy(&door);
    scene.runFrame(0.02f);
    // True means finished, though advance() was given only 0.1 s of the 1 s.
    EXPECT_TRUE(t.advance(0.1f));
}


TEST_F(TweenTest, IsTweeningCoversTheDelayAndTheMoveOfThatObjectOnly) {
    GameObject& other = scene.createObject("Other");
    EXPECT_FALSE(Tween::isTweening(door.transform()));
    Tween::moveLocal(door.transform(), {1, 0, 0}, 0.1f).setDelay(0.1f);
    EXPECT_TRUE(Tween::isTweening(door.transform()));
    EXPECT_FALSE(Tween::isTweening(other.transform()));
    for (int i = 0; i < 9; ++i) scene.runFrame(0.02f);  // the first frame only starts it
    EXPECT_TRUE(Tween::isTweening(door.transform()));
    // Nine frames gave 8 x 0.02 = 0.16 s; these two reach 0.2 s, delay plus move.
    scene.runFrame(0.02f);
    scene.runFrame(0.02f);
    EXPECT_FALSE(Tween::isTweening(door.transform()));
    EXPECT_EQ(door.transform().localPosition(), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace sl
