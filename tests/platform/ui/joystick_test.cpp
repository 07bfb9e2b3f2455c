/*
 * Checks the floating joystick, first its pure offset-to-deflection function and then the whole
 * path from pointer events to axis values. A press puts the base under the finger, later moves are
 * measured from that base, and a release returns the axes to zero. The other cases cover who gets
 * the press when a button lies there, what a disabled canvas does to a held stick, and a scripted
 * value replacing the finger's offset.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

TEST(JoystickDeflection, OffsetOverRadiusClampedWithDeadZone) {
    struct Case {
        const char* what;
        Vec2 offset;
        Vec2 expected;
    } cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"inside dead zone", {9, 0}, {0, 0}},
        {"just past dead zone", {0, -11}, {0, -0.11f}},
        {"half way", {50, 0}, {0.5f, 0}},
        {"edge", {0, 100}, {0, 1}},
        {"beyond clamps", {300, 400}, {0.6f, 0.8f}},
    };
    for (const auto& k : cases) {
        Vec2 d = FloatingJoystick::deflectionFor(k.offset, 100, 0.1f);
        EXPECT_NEAR(d.x, k.expected.x, 1e-5f) << k.what;
        EXPECT_NEAR(d.y, k.expected.y, 1e-5f) << k.what;
    }
}

// A full-screen joystick (radius 150 units = 75 px at 540 x 960) and a button in a corner.
class JoystickTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // Must follow the base SetUp, which sets 1080 x 1920. At half that size one layout unit is
        // half a pixel.
        Screen::width() = 540;
        Screen::height() = 960;
        joystickCanvas = &widget("JoystickCanvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        joystickCanvas->addComponent<Canvas>();
        stick = &widget("Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0}, joystickCanvas).addComponent<FloatingJoystick>();
        // In pixels this covers x 440..540 and y 860..960, the top right corner, so the press at
        // (500, 900) hits it and kBase does not.
        button = &widget("Pause", {1, 1}, {1, 1}, {-100, -100}, {200, 200}).addComponent<Button>();
    }
    Vec2 value() const { return {stick->Horizontal(), stick->Vertical()}; }

    GameObject* joystickCanvas = nullptr;
    FloatingJoystick* stick = nullptr;
    Button* button = nullptr;
    static constexpr Vec2 kBase{200, 300};
};

TEST_F(JoystickTest, BaseGoesUnderTheFingerAndReleaseReadsZero) {
    EXPECT_EQ(value(), Vec2(0));
    frame();
    EXPECT_FLOAT_EQ(Input::stickRadiusPixels(), 75);

    press(kBase);
    EXPECT_TRUE(stick->held());
    EXPECT_EQ(stick->basePosition(), kBase);
    EXPECT_EQ(value(), Vec2(0));
    // 37.5 px of the 75 px radius is 0.5. The later pull of 750 px is ten radii and clamps to -1.
    move(kBase + Vec2(37.5f, 0));
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    move(kBase + Vec2(0, -750));
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-5f);
    release(kBase);
    EXPECT_EQ(value(), Vec2(0));
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, APressOnAButtonDoesNotMoveTheStick) {
    press({500, 900});
    // The finger leaves the button while down, and the stick still must not pick the press up.
    move({300, 900});
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(value(), Vec2(0));
    release({300, 900});
}

TEST_F(JoystickTest, DisablingItsCanvasReadsZeroUntilPressedAgain) {
    press(kBase);
    move(kBase + Vec2(75, 0));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    joystickCanvas->getComponent<Canvas>()->setEnabled(false);
    frame();
    EXPECT_EQ(value(), Vec2(0));
    // The finger has stayed down throughout, so enabling the canvas again must not revive the
    // hold.
    joystickCanvas->getComponent<Canvas>()->setEnabled(true);
    move(kBase + Vec2(0, 75));
    EXPECT_EQ(value(), Vec2(0));  // the old press is gone
    release(kBase);
    press(kBase);
    move(kBase + Vec2(0, 75));
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);
}

TEST_F(JoystickTest, AScriptedStickReadsExactlyFromThePressFrame) {
    Input::scriptedStick() = Vec2(0.3f, -0.05f);  // inside the dead zone on one axis only
    press(kBase);
    EXPECT_EQ(value(), Vec2(0.3f, -0.05f));
    EXPECT_EQ(stick->basePosition(), kBase);
    // (3, 4) is cut to unit length, and the finger's own offset of one pixel per axis has no
    // effect. The scripted value is still set at the release, yet the stick reads zero.
    Input::scriptedStick() = Vec2(3, 4);
    move(kBase + Vec2(1, 1));
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
    release(kBase);
    EXPECT_EQ(value(), Vec2(0));
}

// The game may enable the joystick canvas during the frame ticks of the press frame.
TEST_F(JoystickTest, ACanvasEnabledInThePressFrameStillCatchesThePress) {
    auto& c = *joystickCanvas->getComponent<Canvas>();
    c.setEnabled(false);
    press(kBase);
    EXPECT_FALSE(stick->held());  // the canvas stayed off: nothing catches the press

    release(kBase);
    // Fed by hand instead of through press(), which would run the frame at once and leave no gap
    // in which to enable the canvas.
    Input::feedPointer(true, kBase);
    c.setEnabled(true);  // as if during this frame's ticks, before the catch-up
    scene.runFrame(0.025f);
    Input::beginFrame();
    EXPECT_TRUE(stick->held());
}

}  // namespace
}  // namespace sl::test
