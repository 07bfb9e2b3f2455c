/*
 * Feeds hand-built SDL events to SdlInput::handle and reads the outcome back through Input. That
 * state is global, so the fixture resets it around each case. Input::beginFrame marks the border
 * between frames, on which the down, up and phase checks depend.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/window/SdlInput.h"

namespace sl {
namespace {

// Events as SDL delivers them; no SDL initialisation is needed to translate them.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, with y growing downwards.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        input_.setSizes(270, 480, 540, 960);  // a high-density screen: two pixels a point
    }
    void TearDown() override { Input::reset(); }
    window::SdlInput input_;
};

TEST_F(SdlEvents, MouseIsFingerZeroInBottomLeftPixels) {
    input_.handle(mouseButton(true, 10, 30));
    EXPECT_TRUE(Input::pointerDown());
    // Points are doubled and y is flipped: x = 10 x 2, y = 960 - 30 x 2.
    EXPECT_EQ(Input::pointerPosition(), Vec2(20, 900));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 0);
    Input::beginFrame();
    input_.handle(mouseButton(false, 10, 30));
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(SdlEvents, TouchesHavePhasesAndTheFirstFingerDrivesThePointer) {
    input_.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    input_.handle(finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    // Fractions scale by the pixel size: 0.5 x 540 = 270 and (1 - 0.25) x 960 = 720.
    EXPECT_EQ(Input::touch(0).position, Vec2(270, 720));
    EXPECT_NE(Input::touch(0).fingerId, Input::touch(1).fingerId);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(270, 720));

    Input::beginFrame();
    input_.handle(finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    // (0.6 - 0.5) x 540 = 54, with a tolerance for float rounding.
    EXPECT_NEAR(Input::touch(0).deltaPosition.x, 54, 1e-3f);
    // Finger 91 sent nothing since beginFrame, so it no longer counts as Began.
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Stationary);

    // Lifting the second finger leaves the pointer held; lifting the first releases it.
    input_.handle(finger(SDL_FINGERUP, 91, 0.1f, 0.9f));
    EXPECT_TRUE(Input::pointerHeld());
    input_.handle(finger(SDL_FINGERUP, 77, 0.6f, 0.25f));
    EXPECT_TRUE(Input::pointerUp());
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEvents, MouseEventsSynthesisedFromTouchesAreIgnored) {
    // SDL can report one touch both as a finger and as a mouse press; taking both would count it
    // twice.
    input_.handle(mouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(Input::pointerDown());
}

TEST_F(SdlEvents, SpaceEscapeAndBackMapToKeys) {
    input_.handle(key(true, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::keyDown(Key::Space));
    // AC_BACK is the Android back button, which shares Key::Escape.
    input_.handle(key(true, SDL_SCANCODE_AC_BACK));
    EXPECT_TRUE(Input::keyDown(Key::Escape));
    // keyDown lasts for the frame of the press, while key stays true until the release.
    Input::beginFrame();
    EXPECT_TRUE(Input::key(Key::Space));
    EXPECT_FALSE(Input::keyDown(Key::Space));
    input_.handle(key(false, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::keyUp(Key::Space));
}

}  // namespace
}  // namespace sl
