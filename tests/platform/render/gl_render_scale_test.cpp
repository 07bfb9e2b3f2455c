// The renderer's render scale on the real GL: below 1 the 3D view is drawn
// smaller and stretched over the frame, while the interface overlay stays
// pixel for pixel what it is at full scale; at 1 nothing differs from a
// renderer that never had a scale. Skipped where no offscreen GL can be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Picture.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenRenderer.h"

namespace sl {
namespace {

constexpr int kScaleSize = 100;  // pixels; the camera sees world x and z from -5 to 5

class GlRenderScale : public ::testing::Test {
protected:
    void SetUp() override {
        previousOverlay_ = overlayBuilder();
        std::string error;
        gl::RendererSettings settings;
        settings.samples = 0;
        offscreen_ = window::makeOffscreenRenderer(kScaleSize, kScaleSize, error, settings);
        if (!offscreen_) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        gl_ = window::glRendererOf(*offscreen_);
        Screen::width() = Screen::height() = kScaleSize;
        auto& cam = scene_.createObject("Camera");
        cam.transform().setLocalPosition({0, 10, 0});
        cam.transform().setLocalEulerAngles({90, 0, 0});
        auto& c = cam.addComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = 5;
        c.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
        // A box turned 30 degrees: its slanted edges fall between the small view's pixels.
        auto& box = scene_.createObject("Box");
        box.transform().setLocalPosition({0.33f, 0.5f, 0.21f});
        box.transform().setLocalScale({4.3f, 1, 3.1f});
        box.transform().setLocalEulerAngles({0, 30, 0});
        auto& r = box.addComponent<MeshRenderer>();
        r.materialInstance().shader = Material::Shader::Unlit;
        r.color = {1, 1, 0, 1};
        // The interface: one-pixel stripes and a panel with hard edges, over the view's left part.
        setOverlayBuilder([](Scene&, DrawList2D& list) {
            for (int x = 0; x < 30; x += 2)
                list.addQuad({float(x), 0}, {float(x + 1), 100}, {1, 1, 1, 1});
            list.addQuad({1, 0}, {2, 100}, {0, 0, 0, 1});
            list.addQuad({30, 40}, {37, 47}, {1, 0, 0, 1});
        });
    }
    void TearDown() override { setOverlayBuilder(previousOverlay_); }

    Picture frameAt(float scale) {
        gl_->setRenderScale(scale);
        offscreen_->draw(scene_);
        return gl_->capture();
    }
    // Where the interface covers the picture (top row first; the overlay's y
    // goes up): the stripes' columns and the panel.
    static bool inOverlay(int x, int y) {
        return (x < 30 && (x % 2 == 0 || x == 1)) || (x >= 30 && x < 37 && y >= 53 && y < 60);
    }

    OverlayBuilder previousOverlay_;
    Scene scene_;
    std::unique_ptr<FrameRenderer> offscreen_;
    gl::GlRenderer* gl_ = nullptr;
};

int channelDifference(const Picture& a, const Picture& b, int x, int y) {
    const auto& pa = a.rgba();
    const auto& pb = b.rgba();
    const size_t i = (size_t(y) * size_t(a.width()) + size_t(x)) * 4;
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(pa[i + c]) - int(pb[i + c])));
    return most;
}

TEST_F(GlRenderScale, TheInterfaceStaysSharpWhileTheViewIsDrawnSmaller) {
    const Picture full = frameAt(1.0f);
    const Picture half = frameAt(0.5f);
    ASSERT_EQ(half.width(), kScaleSize);
    ASSERT_EQ(half.height(), kScaleSize);
    EXPECT_FLOAT_EQ(gl_->renderScale(), 0.5f);
    int overlayDiffers = 0, viewDiffers = 0;
    for (int y = 0; y < kScaleSize; ++y)
        for (int x = 0; x < kScaleSize; ++x) {
            const int d = channelDifference(full, half, x, y);
            if (inOverlay(x, y)) overlayDiffers += d != 0;
            else viewDiffers += d > 20;
        }
    EXPECT_EQ(overlayDiffers, 0) << "the interface is drawn at full resolution, over the stretched view";
    EXPECT_GT(viewDiffers, 10) << "the box's slanted edges come out blurred at half the resolution";
    // Away from its edges the box and the background keep their colours.
    const Color inside = half.getPixel(55, 52), outside = half.getPixel(95, 95);
    EXPECT_NEAR(inside.r, 1.0f, 2.0f / 255);
    EXPECT_NEAR(inside.g, 1.0f, 2.0f / 255);
    EXPECT_NEAR(inside.b, 0.0f, 2.0f / 255);
    EXPECT_NEAR(outside.b, 0.6f, 2.0f / 255);
}

TEST_F(GlRenderScale, FullScaleDrawsWhatItDrewBeforeAndTheScaleIsClamped) {
    const Picture before = frameAt(1.0f);
    frameAt(0.7f);
    EXPECT_FLOAT_EQ(gl_->renderScale(), 0.7f);
    const Picture after = frameAt(1.0f);
    EXPECT_EQ(before.rgba(), after.rgba()) << "back at 1 the cameras draw straight into the frame again";
    frameAt(0.1f);
    EXPECT_FLOAT_EQ(gl_->renderScale(), gl::GlRenderer::kMinRenderScale);
    frameAt(2.0f);
    EXPECT_FLOAT_EQ(gl_->renderScale(), 1.0f);
}

}  // namespace
}  // namespace sl
