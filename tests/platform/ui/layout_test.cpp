/*
 * Checks the arithmetic that turns anchors, pivots, sizes and scales into screen rectangles, and
 * the rules for which canvases and widgets count as drawn. Canvas scale factors are tested alone
 * first, since the placements are multiplied by them. The placement tests then compare rectangles
 * with hand-computed pixels, y growing upwards. The last tests cover canvas order and lookups that
 * must keep up with changes to the hierarchy, mostly without a frame run in between.
 */
#include <gtest/gtest.h>

#include "support/CallerLine.h"

#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

using LayoutTest = UiTestScene;

// Compares the corners to within a thousandth of a pixel, since scaled float coordinates need not
// match exactly.
void expectRect(const ui::Rect& r, Vec2 min, Vec2 max, SL_CALLER) {
    SL_TRACE_CALLER;
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The scale is the smaller of the two ratios to 1080 x 1920. The tall phone has 1 and 1.25 and
// gets 1; the tablet has about 1.42 and 1.07 and gets 1.07.
TEST(CanvasScale, ExpandKeepsTheReferenceAreaVisible) {
    Canvas c;
    struct Case {
        Vec2 screen;
        float expected;
    } cases[] = {
        {{1080, 1920}, 1.0f},
        {{540, 960}, 0.5f},
        {{1080, 2400}, 1.0f},   // tall phone: width decides
        {{1536, 2048}, 2048.0f / 1920.0f},  // tablet: height decides
    };
    for (const auto& k : cases) EXPECT_FLOAT_EQ(c.scaleFactorFor(k.screen), k.expected) << k.screen.x << "x" << k.screen.y;
}

TEST(CanvasScale, MatchBlendsWidthAndHeightLogarithmically) {
    Canvas c;
    c.scaleMode = "match";
    const Vec2 screen{1080, 3840};  // width ratio 1, height ratio 2
    c.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c.scaleFactorFor(screen), 1.0f);
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.scaleFactorFor(screen), 2.0f);
    // Halfway between 1 and 2 on a logarithmic scale is the square root of 2, about 1.414, where a
    // linear blend would give 1.5.
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.scaleFactorFor(screen), std::sqrt(2.0f), 1e-5f);
}

// The same layout at the reference size and at half of it scales exactly.
TEST_F(LayoutTest, RectanglesAtTwoWindowSizes) {
    // With stretched anchors sizeDelta is added to the parent's size: 1080 - 40 leaves 20 units
    // free on each side, and 1920 - 80 leaves 40 at top and bottom.
    GameObject& stretch = widget("Stretch", {0, 0}, {1, 1}, {0, 0}, {-40, -80});
    GameObject& corner = widget("TopRight", {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    // The pivot is the point being placed, so the top right corner lands at (1080 - 20, 1920 - 30)
    // = (1060, 1890) and the box extends left and down from there.
    corner.getComponent<RectTransform>()->pivot = {1, 1};
    GameObject& bar = widget("BottomBar", {0, 0}, {1, 0}, {0, 50}, {0, 100});
    GameObject& child = centred("Child", {100, 0}, {50, 50}, &corner);

    // No frame runs after the size changes, so placementOf() has to work from the current Screen
    // values.
    for (float k : {1.0f, 0.5f}) {
        SCOPED_TRACE(k);
        Screen::width() = int(1080 * k);
        Screen::height() = int(1920 * k);
        expectRect(ui::placementOf(stretch)->rect, Vec2(20, 40) * k, Vec2(1060, 1880) * k);
        expectRect(ui::placementOf(corner)->rect, Vec2(860, 1790) * k, Vec2(1060, 1890) * k);
        expectRect(ui::placementOf(bar)->rect, Vec2(0, 0) * k, Vec2(1080, 100) * k);
        // Centre of the corner rect (960, 1840) + 100 to the right.
        expectRect(ui::placementOf(child)->rect, Vec2(1035, 1815) * k, Vec2(1085, 1865) * k);
    }
}

// The box doubles about its centre (540, 960) to 400 x 200. The inner offset of 50 doubles too, so
// its centre is at x 640 and its size is 20 x 20.
TEST_F(LayoutTest, LocalScaleScalesAboutThePivotAndDownTheTree) {
    GameObject& box = centred("Box", {0, 0}, {200, 100});
    box.transform().setLocalScale({2, 2, 1});
    GameObject& inner = centred("Inner", {50, 0}, {10, 10}, &box);
    expectRect(ui::placementOf(box)->rect, {340, 860}, {740, 1060});
    expectRect(ui::placementOf(inner)->rect, {630, 950}, {650, 970});
}

TEST_F(LayoutTest, WhatIsNotDrawnHasNoPlacement) {
    GameObject& panel = centred("Panel", {0, 0}, {100, 100});
    GameObject& child = centred("Child", {0, 0}, {10, 10}, &panel);
    GameObject& loose = scene.createObject("Loose");
    EXPECT_TRUE(ui::placementOf(child));
    EXPECT_FALSE(ui::placementOf(loose));

    panel.setActive(false);
    EXPECT_FALSE(ui::placementOf(child));
    panel.setActive(true);

    // A disabled nested canvas hides the object that carries it as well as the children, which is
    // why the walk below visits one object.
    auto& nested = panel.addComponent<Canvas>();
    nested.setEnabled(false);
    EXPECT_FALSE(ui::placementOf(child));
    int visited = 0;
    ui::forEachWidget(scene, [&](GameObject&, const ui::Placement&) { ++visited; });
    EXPECT_EQ(visited, 1);  // the root canvas object only
    nested.setEnabled(true);

    canvas->setEnabled(false);
    EXPECT_FALSE(ui::placementOf(child));
    EXPECT_TRUE(ui::drawnCanvases(scene).empty());
}

TEST_F(LayoutTest, CanvasesDrawInSortingOrderThenSceneOrder) {
    GameObject& second = scene.createObject("Second");
    auto& c2 = second.addComponent<Canvas>();
    GameObject& third = scene.createObject("Third");
    auto& c3 = third.addComponent<Canvas>();
    // The tie at 5 goes to the canvas created earlier, while -1 comes first although it was
    // created second.
    canvas->sortingOrder = 5;
    c2.sortingOrder = -1;
    c3.sortingOrder = 5;
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{&c2, canvas, &c3}));
}

// The root canvases are remembered between lookups; every kind of hierarchy
// change must still show in the next one.
TEST_F(LayoutTest, CanvasLookupFollowsHierarchyChanges) {
    // This first lookup fills the remembered list, so the later ones would show a stale entry.
    ASSERT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas}));

    GameObject& other = scene.createObject("Other");
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas}));
    auto& added = other.addComponent<Canvas>();  // a component on an existing object
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas, &added}));

    other.transform().setParent(&canvas->transform());  // now nested: not a root any more
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas}));
    other.transform().setParent(nullptr);
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas, &added}));

    other.setActive(false);  // activation is checked on every lookup
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas}));
    other.setActive(true);

    GameObject::destroy(&other);
    scene.runFrame(1.0f / 40);
    EXPECT_EQ(ui::drawnCanvases(scene), (std::vector<Canvas*>{canvas}));
}

}  // namespace
}  // namespace sl::test
