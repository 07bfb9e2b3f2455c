// The bottom buttons make room for the banner while it shows.
#include <gtest/gtest.h>

#include "ads/BannerClearance.h"
#include "platform/input/Input.h"
#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

// Reads the height through a pointer on each call, so a test can make the banner appear or vanish
// after the service has been handed over. No ad object is needed, so create returns null.
struct FixedBanner : sl::AdsService {
    float* height;
    explicit FixedBanner(float* h) : height(h) {}
    std::shared_ptr<sl::Ad> create(sl::AdFormat, const std::string&) override { return nullptr; }
    float bottomBannerHeight() const override { return *height; }
};

class Clearance : public sl::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sl::Screen::width() = 540;
        sl::Screen::height() = 960;  // half the reference size: 1 unit = 0.5 px
        sl::Ads::setService(std::make_unique<FixedBanner>(&pixels));
        auto& canvas = object("Canvas");
        canvas.addComponent<sl::Canvas>();
        canvas.addComponent<BannerClearance>();
        bottom = &widget(canvas, "Bottom", 0, 200);
        // The top widget is the control: it is pinned to the other edge and must not move when the
        // banner shows.
        top = &widget(canvas, "Top", 1, -100);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        sl::Ads::setService(nullptr);
    }
    // Both anchors and the pivot share one point, so anchorY 0 pins the widget to the bottom edge
    // and 1 to the top, with y measured from there.
    sl::RectTransform& widget(sl::GameObject& canvas, const char* name, float anchorY, float y) {
        auto& r = object(name, &canvas.transform()).addComponent<sl::RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, anchorY};
        r.anchoredPosition = {0, y};
        return r;
    }
    float pixels = 0;
    sl::RectTransform *bottom = nullptr, *top = nullptr;
};

TEST_F(Clearance, BottomPinnedWidgetsRiseByTheBannerAndComeBack) {
    frames(1);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 200);
    pixels = 75;  // 150 reference units
    frames(1);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 350);
    EXPECT_FLOAT_EQ(top->anchoredPosition.y, -100);
    bottom->anchoredPosition.y += 10;  // moved by the game meanwhile: kept
    frames(2);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 360);
    pixels = 0;
    frames(1);
    // 360 - 150 = 210: the rise is taken off again, and the game's own 10 units survive. Putting
    // back a remembered 200 would lose them.
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 210);
}

TEST_F(Clearance, AWidgetAddedWhileTheBannerShowsRisesToo) {
    pixels = 75;
    frames(1);
    // This widget appears after the banner's height has last changed, so reacting only to a change
    // of height would miss it. Expected: 100 + 150 = 250.
    auto& late = widget(*scene->find("Canvas"), "Late", 0, 100);
    frames(1);
    EXPECT_FLOAT_EQ(late.anchoredPosition.y, 250);
}

}  // namespace
}  // namespace game
