// Two fingers on a touch screen: one holds the joystick while the other
// presses buttons, the way a player steers and throws a bomb at once.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/window/SdlInput.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

// A full-screen joystick (75 px radius at 540 x 960) under a bomb button in
// the bottom right corner and a pause button in the top right one.
class TwoFingers : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        Screen::width() = 540;
        Screen::height() = 960;
        auto& joystickCanvas = widget("JoystickCanvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        joystickCanvas.addComponent<Canvas>();
        stick = &widget("Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &joystickCanvas).addComponent<FloatingJoystick>();
        bomb = &widget("Bomb", {1, 0}, {1, 0}, {-150, 150}, {200, 200}).addComponent<Button>();
        pause = &widget("Pause", {1, 1}, {1, 1}, {-100, -100}, {200, 200}).addComponent<Button>();
    }
    void touch(int finger, TouchPhase phase, Vec2 at) {
        Input::feedTouch(finger, phase, at);
        frame();
    }

    FloatingJoystick* stick = nullptr;
    Button* bomb = nullptr;
    Button* pause = nullptr;
    static constexpr Vec2 kBase{150, 300};
    static constexpr Vec2 kBomb{465, 75};   // centre of the bomb button, pixels
    static constexpr Vec2 kPause{490, 910};
};

TEST_F(TwoFingers, ASecondFingerPressesButtonsWhileTheFirstSteers) {
    touch(1, TouchPhase::Began, kBase);
    touch(1, TouchPhase::Moved, kBase + Vec2(0, 75));
    ASSERT_TRUE(stick->held());
    for (auto [button, at] : {std::pair{bomb, kBomb}, std::pair{pause, kPause}}) {
        SCOPED_TRACE(button->gameObject().name);
        touch(2, TouchPhase::Began, at);
        EXPECT_TRUE(button->pressed);
        touch(2, TouchPhase::Ended, at);
        EXPECT_EQ(button->clickCount, 1);
        EXPECT_TRUE(stick->held()) << "the steering finger keeps the joystick";
        EXPECT_FLOAT_EQ(stick->Vertical(), 1);
    }
}

TEST_F(TwoFingers, TheJoystickStaysWithTheFingerThatStartedIt) {
    touch(1, TouchPhase::Began, kBase);
    touch(2, TouchPhase::Began, {400, 600});  // lands on the joystick's area too
    EXPECT_EQ(stick->basePosition(), kBase);
    touch(2, TouchPhase::Moved, {400, 300});
    EXPECT_FLOAT_EQ(stick->Vertical(), 0) << "the other finger does not steer";
    touch(1, TouchPhase::Moved, kBase + Vec2(75, 0));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    touch(2, TouchPhase::Ended, {400, 300});
    EXPECT_TRUE(stick->held()) << "lifting the other finger does not end the steering";
    touch(1, TouchPhase::Ended, kBase);
    EXPECT_FALSE(stick->held());
    touch(2, TouchPhase::Began, {400, 600});
    EXPECT_EQ(stick->basePosition(), Vec2(400, 600)) << "free again for the next finger";
}

TEST_F(TwoFingers, AButtonHeldByOneFingerLetsTheOtherSteer) {
    touch(1, TouchPhase::Began, kBomb);
    touch(2, TouchPhase::Began, kBase);
    touch(2, TouchPhase::Moved, kBase + Vec2(-75, 0));
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
    touch(1, TouchPhase::Ended, kBomb);
    EXPECT_EQ(bomb->clickCount, 1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
}

TEST_F(TwoFingers, ATapWithinOneFrameStillClicks) {
    touch(1, TouchPhase::Began, kBase);
    Input::feedTouch(2, TouchPhase::Began, kPause);
    Input::feedTouch(2, TouchPhase::Ended, kPause);
    frame();
    EXPECT_EQ(pause->clickCount, 1);
    EXPECT_TRUE(stick->held());
}

TEST_F(TwoFingers, ACanceledTouchDoesNotClick) {
    touch(2, TouchPhase::Began, kBomb);
    touch(2, TouchPhase::Canceled, kBomb);
    EXPECT_EQ(bomb->clickCount, 0);
    EXPECT_FALSE(bomb->pressed);
}

TEST_F(TwoFingers, ATapOnAButtonThatCannotBePressedIsReportedAsRefused) {
    int refused = 0;
    bomb->interactable = false;
    bomb->addRefusalListener([&] { ++refused; });
    touch(2, TouchPhase::Began, kBomb);
    EXPECT_FALSE(stick->held()) << "the press is still taken";
    touch(2, TouchPhase::Ended, kBomb);
    EXPECT_EQ(bomb->clickCount, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(bomb->refusedCount, 1);
}

// The window build (and the browser build, whose SDL port reports touches the
// same way) feeds SDL's finger events through the same input: the bomb
// button takes a second finger while the first steers.
TEST_F(TwoFingers, SdlFingerEventsSteerAndPressTogether) {
    window::SdlInput sdl;
    sdl.setSizes(540, 960, 540, 960);
    auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / 540;
        e.tfinger.y = 1 - at.y / 960;  // SDL measures from the top
        sdl.handle(e);
        frame();
    };
    finger(SDL_FINGERDOWN, 501, kBase);
    finger(SDL_FINGERMOTION, 501, kBase + Vec2(0, 75));
    finger(SDL_FINGERDOWN, 502, kBomb);
    finger(SDL_FINGERUP, 502, kBomb);
    EXPECT_EQ(bomb->clickCount, 1);
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    finger(SDL_FINGERUP, 501, kBase);
    EXPECT_FALSE(stick->held());
}

}  // namespace
}  // namespace sl::test
