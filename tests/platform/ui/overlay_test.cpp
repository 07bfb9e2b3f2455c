/*
 * Checks the list of 2D draw commands made for a scene's interface and for text placed in the
 * world. Each test sets up widgets in the scene inherited from UiTestScene, calls build() to run
 * the registered overlay builder, and then inspects commands, indices and vertices in the order
 * they would be drawn. World text also depends on a global projection hook, which has to be set
 * before build() and is cleared after each test. Expected positions are pixels on a 1080 x 1920
 * screen with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshPro.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

class OverlayTest : public UiTestScene {
protected:
    // The hook outlives the test, and one of the lambdas put there refers to a local variable, so
    // it must not stay set for the next test.
    void TearDown() override {
        ui::WorldProjection::worldToScreen() = nullptr;
        UiTestScene::TearDown();
    }
    DrawList2D build() {
        DrawList2D list;
        // ASSERT cannot be used in a function that returns a value. The test goes on after a
        // failure here, so the builder is checked again before the call and a missing one gives an
        // empty list.
        EXPECT_TRUE(bool(overlayBuilder())) << "no overlay builder registered";
        if (overlayBuilder()) overlayBuilder()(scene, list);
        return list;
    }
    // Screen bounds of one draw command.
    static ui::Rect bounds(const DrawList2D& l, const DrawCommand2D& c) {
        // Starts inside out, so the first vertex sets both corners. A command without indices
        // returns this inverted rectangle.
        ui::Rect r{Vec2(1e9f), Vec2(-1e9f)};
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            // A command selects a range of the index list, and those indices point into the vertex
            // list shared by all commands.
            r.min = glm::min(r.min, l.vertices[l.indices[i]].position);
            r.max = glm::max(r.max, l.vertices[l.indices[i]].position);
        }
        return r;
    }
};

TEST_F(OverlayTest, PanelTextAndHiddenChildrenInDrawOrder) {
    GameObject& panel = centred("Panel", {0, 0}, {800, 400});
    panel.addComponent<Image>().sprite = "rounded";
    auto& label = centred("Label", {0, 0}, {800, 400}, &panel).addComponent<Text>();
    label.text = "BAŞLA Привет";
    centred("Hidden", {0, 0}, {100, 100}, &panel).addComponent<Image>().color = {1, 0, 0, 1};
    // Children count from 0 in the order they were added: Label is 0 and Hidden is 1.
    panel.transform().child(1)->gameObject().setActive(false);

    const DrawList2D l = build();
    // One command for the panel and one for the label. The two use different textures, and the
    // inactive child adds none.
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].texture, ui::builtinSprite("rounded")->texture);
    EXPECT_EQ(l.commands[0].indexCount, 9u * 6u);  // a 9-sliced panel
    EXPECT_EQ(l.commands[1].texture, &ui::Font::atlas().texture());
    EXPECT_EQ(l.commands[1].indexCount, 11u * 6u);  // one quad per visible glyph (spaces have none)

    const auto text = bounds(l, l.commands[1]);
    // The middle of the 1080 x 1920 screen is (540, 960). The bounds enclose the glyph quads and
    // not the text box, hence the tolerances.
    EXPECT_NEAR(text.center().x, 540, 3);  // centred in its box
    EXPECT_NEAR(text.center().y, 960, 12);
    for (uint32_t i = l.commands[1].firstIndex; i < l.commands[1].firstIndex + l.commands[1].indexCount; ++i) {
        Vec2 uv = l.vertices[l.indices[i]].uv;
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
    }
}

TEST_F(OverlayTest, CanvasesFollowSortingOrderAndButtonsTintTheirImage) {
    GameObject& top = scene.createObject("Top");
    // The new canvas is meant to come after the fixture's own, whose sortingOrder is left at its
    // default.
    top.addComponent<Canvas>().sortingOrder = 1;
    auto& topImage = widget("TopImage", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &top).addComponent<Image>();
    topImage.color = {0, 0, 1, 1};
    GameObject& below = centred("Below", {0, 0}, {100, 100});
    below.addComponent<Image>().color = {1, 0, 0, 1};
    below.addComponent<Button>().interactable = false;

    const DrawList2D l = build();
    // Two quads of four vertices: 0 to 3 belong to Below, 4 to 7 to TopImage, which is drawn later
    // and so on top.
    ASSERT_EQ(l.vertices.size(), 8u);
    const Color disabled = below.getComponent<Button>()->disabledColor;
    // The tint multiplies the image's colour channel by channel: (1, 0, 0, 1) times disabledColor
    // leaves its red and alpha.
    EXPECT_EQ(l.vertices[0].color, (Color{disabled.r, 0, 0, disabled.a}));
    EXPECT_EQ(l.vertices[4].color, topImage.color);
}

TEST_F(OverlayTest, SliderFillFollowsTheClampedValue) {
    auto& hp = widget("HP", {0, 0}, {0, 0}, {0, 0}, {400, 40}).addComponent<Slider>();
    // With anchor and pivot both in the corner the slider starts at x = 0, so the right edge of
    // the fill equals its width.
    hp.gameObject().getComponent<RectTransform>()->pivot = {0, 0};
    hp.setValue(1);
    // Lowering the maximum below the current value pulls the value down with it, from 1 to 0.9.
    hp.setMaxValue(0.9f);
    EXPECT_FLOAT_EQ(hp.value(), 0.9f);
    hp.setValue(0.45f);
    hp.setValue(-3);
    EXPECT_FLOAT_EQ(hp.value(), 0);
    hp.setValue(0.3f);

    const DrawList2D l = build();
    ASSERT_EQ(l.vertices.size(), 8u);  // background and fill
    // 0.3 of 0.9 is a third of the 400 wide slider, about 133.3. Vertex 5 is the second one of the
    // fill and lies on its right edge.
    EXPECT_NEAR(l.vertices[5].position.x, 400.0f / 3.0f, 1e-3f);
    hp.setValue(0);
    // At zero the fill is left out altogether and not drawn with no width, so just the
    // background's four vertices remain.
    EXPECT_EQ(build().vertices.size(), 4u);
}

TEST_F(OverlayTest, WorldTextIsDrawnOnlyThroughTheProjectionHook) {
    GameObject& holder = scene.createObject("Counter");
    holder.transform().setPosition({1, 2, 3});
    auto& counter = holder.addComponent<TextMeshPro>();
    counter.text = "7";
    // No hook is set yet, so the text has no place on the screen and is skipped.
    EXPECT_TRUE(build().commands.empty());

    // Starts at a different point, so the comparison below fails if the hook is never asked.
    Vec3 asked{0};
    ui::WorldProjection::worldToScreen() = [&](const Vec3& w) -> std::optional<ui::ScreenPoint> {
        asked = w;
        return ui::ScreenPoint{{300, 500}, 100, 10};
    };
    DrawList2D l = build();
    EXPECT_EQ(asked, Vec3(1, 2, 3));
    ASSERT_EQ(l.commands.size(), 1u);
    const auto r = bounds(l, l.commands[0]);
    EXPECT_NEAR(r.center().x, 300, 3);
    EXPECT_GT(r.size().y, 40);  // fontSize 10 = one world unit = 100 px per em
    EXPECT_LT(r.size().y, 100);

    auto& renderer = holder.addComponent<MeshRenderer>();
    renderer.setEnabled(false);  // the game blinks the counter through its renderer
    EXPECT_TRUE(build().commands.empty());
    // Switched on again so that the empty list that follows can come only from the hook, which now
    // gives no screen point.
    renderer.setEnabled(true);
    ui::WorldProjection::worldToScreen() = [](const Vec3&) { return std::optional<ui::ScreenPoint>{}; };
    EXPECT_TRUE(build().commands.empty());
}

// A world label shown at (300, 500): left out whole where it would touch what
// the interface draws, drawn where it lies clear of it or under a widget that
// shows nothing.
struct LabelCase {
    const char* name;
    // An offset (x, y) lands on pixel (540 + x, 960 + y). For the edge case, -240 + 170 = -70
    // gives a centre at 470 and a left edge at 470 - 150 = 320, just 20 pixels right of the
    // label's centre.
    Vec2 widgetAt;  // centre of a 300 x 120 image, pixels from the centre of the 1080 x 1920 screen
    float alpha;
    bool labelShows;
};

// OverlayTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class WorldLabelOverInterface : public OverlayTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(WorldLabelOverInterface, IsLeftOutWhereTheInterfaceDraws) {
    const LabelCase& c = GetParam();
    auto& title = centred("Title", c.widgetAt, {300, 120}).addComponent<Image>();
    title.sprite = "white";
    title.color = {1, 1, 1, c.alpha};
    GameObject& holder = scene.createObject("Counter");
    auto& counter = holder.addComponent<TextMeshPro>();
    counter.text = "1";
    ui::WorldProjection::worldToScreen() = [](const Vec3&) -> std::optional<ui::ScreenPoint> {
        return ui::ScreenPoint{{300, 500}, 100, 10};
    };
    const DrawList2D l = build();
    // The label is the only text in the scene, so a non-empty command using the font atlas means
    // it was drawn.
    const bool labelDrawn = std::any_of(l.commands.begin(), l.commands.end(), [](const DrawCommand2D& cmd) {
        return cmd.texture == &ui::Font::atlas().texture() && cmd.indexCount > 0;
    });
    EXPECT_EQ(labelDrawn, c.labelShows);
    // Leaving out a label must take back its indices as well as its command; indices left behind
    // would make the list longer than this sum.
    uint32_t indices = 0;
    for (const DrawCommand2D& cmd : l.commands) indices += cmd.indexCount;
    EXPECT_EQ(indices, l.indices.size()) << "the commands cover exactly the indices kept";
}

// (300, 500) from the bottom-left is (-240, -460) from the centre.
INSTANTIATE_TEST_SUITE_P(Cases, WorldLabelOverInterface,
                         ::testing::Values(LabelCase{"UnderAWidget", {-240, -460}, 1, false},
                                           LabelCase{"TouchingAWidgetsEdge", {-240 + 170, -460}, 1, false},
                                           LabelCase{"ClearOfEveryWidget", {300, 600}, 1, true},
                                           LabelCase{"UnderAWidgetThatShowsNothing", {-240, -460}, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sl::test
