/*
 * Checks how pointer presses and releases turn into button state, clicks, selection and bound
 * operations. Each gesture feeds a pointer event into the shared Input state and runs a scene
 * frame, and the tests then read clickCount, pressed and the global selection. Two overlapping
 * buttons show who wins a shared point, and later tests hide or disable them, or call Click()
 * directly to see whether a bound operation was found.
 */
#include <gtest/gtest.h>

#include "app/demo/DemoProbe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

// Two overlapping buttons: "Back" (drawn first) and "Front" on top of its right half.
class ButtonTest : public UiTestScene {
protected:
    // The base SetUp has to run first, because it creates the canvas that addButton() parents to.
    // Front is added last, and that puts it on top.
    void SetUp() override {
        UiTestScene::SetUp();
        back = &addButton("Back", {0, 0});
        front = &addButton("Front", {100, 0});
    }
    Button& addButton(const std::string& name, Vec2 position) {
        GameObject& o = centred(name, position, {200, 100});
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        return b;
    }
    static constexpr Vec2 kBackOnly{460, 960};  // left part of Back
    // Back spans x 440..640 and Front 540..740, both at y 910..1010, so x 600 lies in both and 460
    // only in Back.
    static constexpr Vec2 kOverlap{600, 960};
    static constexpr Vec2 kNowhere{100, 100};

    Button* back = nullptr;
    Button* front = nullptr;
};

TEST_F(ButtonTest, TheTopmostButtonTakesTheTap) {
    tap(kOverlap);
    EXPECT_EQ(front->clickCount, 1);
    EXPECT_EQ(back->clickCount, 0);
    tap(kBackOnly);
    EXPECT_EQ(back->clickCount, 1);
}

TEST_F(ButtonTest, ClickFiresOnReleaseInsideTheSameButton) {
    press(kBackOnly);
    EXPECT_TRUE(back->pressed);
    EXPECT_EQ(back->clickCount, 0);
    release(kBackOnly);
    EXPECT_FALSE(back->pressed);
    EXPECT_EQ(back->clickCount, 1);

    // Neither gesture below may add to the one click counted above.
    press(kBackOnly);
    release(kNowhere);  // dragged off
    press(kBackOnly);
    release(kOverlap);  // released over another button
    EXPECT_EQ(back->clickCount, 1);
    EXPECT_EQ(front->clickCount, 0);
}

TEST_F(ButtonTest, NotInteractableTakesThePressButNeverClicks) {
    back->interactable = false;
    tap(kBackOnly);
    EXPECT_EQ(back->clickCount, 0);
    EXPECT_EQ(EventSystem::currentSelectedGameObject.get(), &back->gameObject());
    EXPECT_EQ(back->tint(), back->disabledColor);

    back->interactable = true;
    press(kBackOnly);
    // The press was accepted while the button was interactable, so no click here means the flag
    // counts at release too.
    back->interactable = false;  // switched off while held
    release(kBackOnly);
    EXPECT_EQ(back->clickCount, 0);
}

TEST_F(ButtonTest, TheTappedButtonIsSelectedUntilAPressLandsElsewhere) {
    tap(kOverlap);
    EXPECT_EQ(EventSystem::currentSelectedGameObject.get(), &front->gameObject());
    tap(kBackOnly);
    EXPECT_EQ(EventSystem::currentSelectedGameObject.get(), &back->gameObject());
    tap(kNowhere);
    EXPECT_FALSE(EventSystem::currentSelectedGameObject);
}

TEST_F(ButtonTest, HiddenButtonsTakeNoInput) {
    front->gameObject().setActive(false);
    tap(kOverlap);
    EXPECT_EQ(back->clickCount, 1);

    canvas->setEnabled(false);
    // Front is still inactive, so only the disabled canvas can keep Back's count at 1.
    tap(kOverlap);
    EXPECT_EQ(back->clickCount, 1);
    EXPECT_FALSE(Input::screenPointOf()(back->gameObject()));
}

TEST_F(ButtonTest, ScreenPointIsTheCentreOfADrawnEnabledButton) {
    ASSERT_TRUE(Input::screenPointOf());
    auto at = Input::screenPointOf()(front->gameObject());
    ASSERT_TRUE(at);
    // Front sits 100 units right of the screen centre (540, 960), and at 1080 x 1920 one unit is
    // one pixel.
    EXPECT_EQ(*at, Vec2(640, 960));
    front->setEnabled(false);
    EXPECT_FALSE(Input::screenPointOf()(front->gameObject()));
    EXPECT_FALSE(Input::screenPointOf()(*canvasObject));  // not a button
}

TEST_F(ButtonTest, ClickCallsTheBoundOperationWithItsArgument) {
    GameObject& target = scene.createObject("Target");
    auto& probe = target.addComponent<demo::DemoProbe>();
    back->target = &target;
    back->operation = "BumpBy";
    back->argument = "3";
    int heard = 0;
    back->addListener([&] { ++heard; });
    tap(kBackOnly);
    EXPECT_EQ(probe.bumps, 3);
    EXPECT_EQ(heard, 1);

    // Click() reports whether the bound operation was found and run. The two failed calls leave
    // the probe at 3, and the final Bump without an argument brings it to 4.
    back->operation = "NoSuchOperation";
    EXPECT_FALSE(back->Click());
    back->operation = "Bump";
    back->component = "Canvas";  // the type filter finds no such operation
    EXPECT_FALSE(back->Click());
    back->component = "DemoProbe";
    back->argument.clear();
    EXPECT_TRUE(back->Click());
    EXPECT_EQ(probe.bumps, 4);
}

}  // namespace
}  // namespace sl::test
