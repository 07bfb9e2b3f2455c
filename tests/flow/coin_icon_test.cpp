// The HUD's coin icon as the game ships it (ui/coin_icon with its controller
// and the "collect" clip): a collected coin pulses the picture on screen.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiTestScene.h"

namespace game {
namespace {

class CoinIcon : public sl::test::UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        sl::Assets::setRoot(SIGHTLINE_ASSET_DIR);
        auto tpl = sl::Assets::loadTemplate("ui/coin_icon");
        ASSERT_TRUE(tpl);
        icon = tpl->instantiate(scene, &canvasObject->transform());
        ASSERT_TRUE(icon);
        face = &icon->transform().child(0)->gameObject();
        frame();
        rest = sl::ui::placementOf(*face)->rect;
        restColor = face->getComponent<sl::Image>()->color;
    }
    sl::ui::Rect now() { return sl::ui::placementOf(*face)->rect; }
    void seconds(float s) {
        for (int i = 0; i < int(s * 40 + 0.5f); ++i) frame();
    }

    sl::GameObject* icon = nullptr;
    sl::GameObject* face = nullptr;
    sl::ui::Rect rest;
    sl::Color restColor;
};

TEST_F(CoinIcon, CollectGrowsLiftsAndWarmsThePictureThenItSettles) {
    ASSERT_GT(rest.size().x, 0);
    icon->getComponent<sl::Animator>()->setBool("collect", true);
    seconds(0.15f);  // the top of the pulse
    const sl::ui::Rect peak = now();
    EXPECT_GT(peak.size().x, rest.size().x * 1.3f);
    EXPECT_GT(peak.size().y, rest.size().y * 1.3f);
    EXPECT_GT(peak.center().y, rest.center().y + 5) << "the picture hops up";
    EXPECT_NEAR(peak.center().x, rest.center().x, 0.5f);
    const sl::Color warm = face->getComponent<sl::Image>()->color;
    EXPECT_LT(warm.b, restColor.b - 0.3f);

    seconds(0.35f);  // one pass: back to its size, and pulsing again while "collect" holds
    EXPECT_NEAR(now().size().x, rest.size().x, 1.0f);
    seconds(0.1f);
    EXPECT_GT(now().size().x, rest.size().x * 1.1f);

    icon->getComponent<sl::Animator>()->setBool("collect", false);
    frame();
    EXPECT_EQ(now().min, rest.min);
    EXPECT_EQ(now().max, rest.max);
    EXPECT_EQ(face->getComponent<sl::Image>()->color, restColor);
}

}  // namespace
}  // namespace game
