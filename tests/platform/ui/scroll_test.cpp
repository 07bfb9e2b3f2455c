// A scroll view over a grid of buttons, driven the way a finger drives it:
// taps choose, drags scroll and never choose, and what is scrolled away is
// neither drawn nor pressed.
#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

// A 400 x 400 window at the screen centre onto a grid of 12 buttons, two a
// row, 200 units a row: 1200 units of content, three times the window.
class ScrollTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        viewport = &centred("Viewport", {0, 0}, {400, 400});
        GameObject& content = widget("Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 0}, viewport);
        content.getComponent<RectTransform>()->pivot = {0.5f, 1};
        grid = &content.addComponent<GridLayoutGroup>();
        grid->cellSize = {180, 180};
        grid->spacing = {20, 20};
        grid->padding = {10, 10};
        grid->columns = 2;
        scroll = &viewport->addComponent<ScrollRect>();
        scroll->content.reset(&content);
        for (int i = 0; i < 12; ++i) {
            GameObject& b = centred(std::to_string(i), {0, 0}, {10, 10}, &content);
            b.addComponent<Image>();
            buttons.push_back(&b.addComponent<Button>());
        }
        frame();  // the grid lays its cells out in the late tick
    }
    RectTransform& content() { return *scroll->content.get()->getComponent<RectTransform>(); }
    // Screen centre of a button as laid out now (it may lie outside the window).
    Vec2 centreOf(int i) { return ui::placementOf(buttons[size_t(i)]->gameObject())->rect.center(); }
    void drag(Vec2 from, Vec2 to, int steps = 4) {
        press(from);
        for (int k = 1; k <= steps; ++k) move(from + (to - from) * (float(k) / float(steps)));
        release(to);
    }
    int clicks() const {
        int n = 0;
        for (auto* b : buttons) n += b->clickCount;
        return n;
    }

    GameObject* viewport = nullptr;
    ScrollRect* scroll = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(ScrollTest, GridLaysCellsRowByRowAndGrowsToHoldThem) {
    // The window spans x 340..740 and y 760..1160 (pixels, y up); cells 180 + 20, 10 of padding.
    const struct {
        int index;
        Vec2 centre;
    } cases[] = {{0, {440, 1060}}, {1, {640, 1060}}, {2, {440, 860}}, {11, {640, 60}}};
    for (auto& c : cases) {
        EXPECT_NEAR(centreOf(c.index).x, c.centre.x, 1e-3f) << c.index;
        EXPECT_NEAR(centreOf(c.index).y, c.centre.y, 1e-3f) << c.index;
    }
    EXPECT_FLOAT_EQ(content().sizeDelta.y, 10 + 6 * 180 + 5 * 20 + 10);

    buttons[0]->gameObject().setActive(false);  // hidden cells leave no hole
    frame();
    EXPECT_NEAR(centreOf(1).x, 440, 1e-3f);
    EXPECT_FLOAT_EQ(content().sizeDelta.y, 10 + 6 * 180 + 5 * 20 + 10);
}

TEST_F(ScrollTest, TapOnAVisibleButtonClicksIt) {
    tap(centreOf(3));
    EXPECT_EQ(buttons[3]->clickCount, 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(EventSystem::currentSelectedGameObject.get(), &buttons[3]->gameObject());
    EXPECT_FLOAT_EQ(content().anchoredPosition.y, 0);
}

TEST_F(ScrollTest, ASmallWobbleIsStillATap) {
    const Vec2 at = centreOf(2);
    drag(at, at + Vec2(0, 15));  // under the 20-unit threshold
    EXPECT_EQ(buttons[2]->clickCount, 1);
    EXPECT_FLOAT_EQ(content().anchoredPosition.y, 0);
}

TEST_F(ScrollTest, DragScrollsWithTheFingerAndChoosesNothing) {
    const Vec2 from = centreOf(2);
    drag(from, from + Vec2(0, 300));
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(buttons[2]->pressed);
    EXPECT_FALSE(scroll->dragging);
    EXPECT_NEAR(content().anchoredPosition.y, 300, 1e-3f);  // the content moved as far as the finger
    EXPECT_NEAR(centreOf(2).y, from.y + 300, 1e-3f);

    // What came into view is tapped as usual.
    tap(centreOf(5));
    EXPECT_EQ(buttons[5]->clickCount, 1);
}

TEST_F(ScrollTest, ContentStopsAtEitherEnd) {
    const Vec2 mid(540, 960);
    drag(mid, mid - Vec2(0, 150));  // down from the start: nothing above the first row
    EXPECT_FLOAT_EQ(content().anchoredPosition.y, 0);
    drag(mid - Vec2(0, 180), mid + Vec2(0, 180));
    drag(mid - Vec2(0, 180), mid + Vec2(0, 180));
    drag(mid - Vec2(0, 180), mid + Vec2(0, 180));
    // 1200 of content in a 400 window: the last row's bottom meets the window's bottom.
    EXPECT_NEAR(content().anchoredPosition.y, 800, 1e-3f);
    EXPECT_NEAR(ui::placementOf(*scroll->content.get())->rect.min.y, 760, 1e-3f);
}

TEST_F(ScrollTest, WhatLiesOutsideTheWindowIsNeitherPressedNorDrawn) {
    content().anchoredPosition.y = 100;  // the third row (670..850) half in view
    const Vec2 hiddenPart(440, 700);
    ASSERT_TRUE(ui::placementOf(buttons[4]->gameObject())->rect.contains(hiddenPart));
    tap(hiddenPart);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(Input::screenPointOf()(buttons[6]->gameObject())) << "a script cannot tap a row out of view";
    auto shownCentre = Input::screenPointOf()(buttons[4]->gameObject());
    ASSERT_TRUE(shownCentre) << "a script taps the part that shows";
    EXPECT_NEAR(shownCentre->y, 805, 1e-3f);
    tap(*shownCentre);
    EXPECT_EQ(buttons[4]->clickCount, 1);

    DrawList2D list;
    overlayBuilder()(scene, list);
    ASSERT_FALSE(list.vertices.empty());
    for (const Vertex2D& v : list.vertices) {
        EXPECT_GE(v.position.y, 760 - 1e-3f);
        EXPECT_LE(v.position.y, 1160 + 1e-3f);
    }
}

TEST_F(ScrollTest, APressBetweenButtonsReachesNoJoystickAndStillScrolls) {
    auto& stick = widget("Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent<FloatingJoystick>();
    const Vec2 gap = Vec2(540, 960);  // between the columns
    press(gap);
    EXPECT_FALSE(stick.held());
    move(gap + Vec2(0, 100));
    EXPECT_EQ(stick.Direction(), Vec2(0));
    release(gap + Vec2(0, 100));
    EXPECT_NEAR(content().anchoredPosition.y, 100, 1e-3f);
    EXPECT_FALSE(EventSystem::currentSelectedGameObject);

    // Outside the window the joystick takes presses as before.
    press(Vec2(100, 100));
    EXPECT_TRUE(stick.held());
}

TEST(DrawListClip, QuadsAreCutWithTheirTextureAndPolygonsToo) {
    DrawList2D l;
    l.setClip({0, 0}, {50, 100});
    l.addQuad({-50, 0}, {50, 100}, {1, 1, 1, 1}, nullptr, {0, 0}, {1, 1});  // the left half is cut away
    l.addQuad({60, 0}, {80, 10}, {1, 1, 1, 1});                            // wholly outside: dropped
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(l.vertices[0].position.x, 0);
    EXPECT_FLOAT_EQ(l.vertices[0].uv.x, 0.5f);  // the cut edge keeps its place in the texture
    EXPECT_FLOAT_EQ(l.vertices[1].uv.x, 1.0f);

    const Vec2 triangle[] = {{0, 0}, {100, 0}, {0, 100}};
    l.addConvex(triangle, 3, {1, 1, 1, 1});
    for (size_t i = 4; i < l.vertices.size(); ++i) EXPECT_LE(l.vertices[i].position.x, 50 + 1e-4f);
    EXPECT_EQ(l.vertices.size(), 4u + 4u);  // the triangle's corner cut off: a quadrilateral

    l.clearClip();
    l.addQuad({60, 0}, {80, 10}, {1, 1, 1, 1});
    EXPECT_EQ(l.vertices.size(), 12u);
}

}  // namespace
}  // namespace sl::test
