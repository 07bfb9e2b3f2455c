// A widget pinned to a world point: it sits where the point projects, on a
// canvas of any scale, and vanishes while the point is behind the camera.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Layout.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/WorldProjection.h"
#include "tests/platform/ui/UiTestScene.h"

namespace sl::test {
namespace {

class ScreenAnchorTest : public UiTestScene {
protected:
    void TearDown() override {
        ui::WorldProjection::worldToScreen() = nullptr;
        UiTestScene::TearDown();
    }
};

TEST_F(ScreenAnchorTest, FollowsItsPointOnScreenAndHidesBehindTheCamera) {
    // A stand-in camera: world x, y map to pixels 100 per unit; z < 0 is behind it.
    ui::WorldProjection::worldToScreen() = [](const Vec3& w) -> std::optional<ui::ScreenPoint> {
        if (w.z < 0) return std::nullopt;
        return ui::ScreenPoint{Vec2(100 * w.x, 100 * w.y), 100, w.z};
    };
    Screen::width() = 540;  // half the reference size: a reference unit is half a pixel
    Screen::height() = 960;
    GameObject& holder = scene.createObject("Head", &canvasObject->transform());
    holder.transform().setPosition({3, 4, 5});
    GameObject& bar = widget("Bar", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 40), &holder);
    auto& anchor = bar.addComponent<ScreenAnchor>();
    struct Case {
        const char* name;
        Vec3 offset;
        std::optional<Vec2> centre;  // pixels, or hidden
    };
    for (const Case& c : {Case{"at the holder", Vec3(0), Vec2(300, 400)},
                          Case{"lifted by the offset", Vec3(0, 1, 0), Vec2(300, 500)},
                          Case{"behind the camera", Vec3(0, 0, -9), std::nullopt}}) {
        SCOPED_TRACE(c.name);
        anchor.worldOffset = c.offset;
        frame();
        if (!c.centre) {
            EXPECT_EQ(bar.transform().localScale(), Vec3(0));
            continue;
        }
        EXPECT_EQ(bar.transform().localScale(), Vec3(1));
        auto at = ui::placementOf(bar);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->rect.center().x, c.centre->x, 0.5f);
        EXPECT_NEAR(at->rect.center().y, c.centre->y, 0.5f);
        EXPECT_NEAR(at->rect.size().x, 100, 0.5f) << "its size stays in canvas units";
    }
}

}  // namespace
}  // namespace sl::test
