/*
 * Checks that the shadow map is fitted to the floor the camera sees, keeps its size and texel grid
 * while the camera moves, and respects its size limits. The fixture places the camera, fit() turns
 * the view corners and the sun direction into a ShadowFit, and mapped() projects world points
 * through the result. A point is inside the map when its mapped coordinates lie between -1 and 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/ShadowFit.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

// Width over height of a portrait screen; the screen points used below span the same 540 by 960.
constexpr float kAspect = 540.0f / 960.0f;

// The game's follow camera: 11.5 above the floor, 52 degrees down, 60 degree view.
struct FollowView : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;
    // The direction the light travels, so the way towards the sun is its negative.
    Vec3 sun = math::euler({50.0f, 30.0f, 0.0f}) * math::kForward;

    void SetUp() override {
        auto& o = scene.createObject("Camera");
        o.transform().setPosition({10.0f, 11.5f, -6.0f});
        o.transform().setEulerAngles({52.0f, 0.0f, 0.0f});
        camera = &o.addComponent<Camera>();
        camera->farClip = 300.0f;
    }
    // The two heights bound the receivers; the defaults reach from just under the floor to above
    // head height.
    ShadowFit fit(float low = -0.5f, float high = 3.0f) {
        return fitShadow(viewCorners(*camera, kAspect, 45.0f), sun, low, high);
    }
    Vec3 mapped(const ShadowFit& f, const Vec3& world) {
        const Vec4 p = f.viewProj * Vec4(world, 1.0f);
        return Vec3(p) / p.w;
    }
};

TEST_F(FollowView, CoversWhatTheCameraSeesOfTheFloorAndNoMore) {
    const ShadowFit f = fit();
    ASSERT_TRUE(f.any);
    // The screen's corners and centre on the floor, and a head above each.
    for (Vec2 screen : {Vec2(0, 0), Vec2(540, 0), Vec2(0, 960), Vec2(540, 960), Vec2(270, 480)}) {
        const Ray r = camera->screenPointToRay(screen);
        ASSERT_LT(r.direction.y, 0.0f);
        // Solves origin.y + t * direction.y = 0 for the floor: from height 11.5 with direction.y
        // at -0.5, t is 23. The assertion above rules out a level ray, which would divide by zero,
        // and an upward one, which would give a point behind the camera.
        const Vec3 floor = r.origin + r.direction * (-r.origin.y / r.direction.y);
        for (const Vec3& p : {floor, floor + Vec3(0, 1.8f, 0)}) {
            const Vec3 m = mapped(f, p);
            EXPECT_LE(std::abs(m.x), 1.0f) << screen.x << "," << screen.y;
            EXPECT_LE(std::abs(m.y), 1.0f) << screen.x << "," << screen.y;
            EXPECT_LE(std::abs(m.z), 1.0f) << screen.x << "," << screen.y;
        }
    }
    // About the view's footprint (some 20 by 27 units), where a sphere around
    // the whole frustum slice took 75.
    EXPECT_LE(f.extent, 36.0f);
    EXPECT_EQ(f.size, 512);
}

TEST_F(FollowView, CastersTowardsTheSunCountUpToTheirReach) {
    const ShadowFit f = fit();
    const Ray r = camera->screenPointToRay({270, 480});
    const Vec3 floor = r.origin + r.direction * (-r.origin.y / r.direction.y);
    const Vec3 towardsSun = -glm::normalize(sun);
    // Five units short of the reach still falls within the map's depth; 20 beyond it does not, so
    // the depth range is bounded.
    EXPECT_LE(std::abs(mapped(f, floor + towardsSun * (kCastersBehind - 5.0f)).z), 1.0f);
    EXPECT_GT(std::abs(mapped(f, floor + towardsSun * (kCastersBehind + 20.0f)).z), 1.0f);
}

// Shifts by a fraction of a texel would make shadow edges shimmer as the camera follows.
TEST_F(FollowView, FollowingTheHeroKeepsTheSizeAndMovesTheMapByWholeTexels) {
    const ShadowFit before = fit();
    const Vec3 point(13.3f, 0.0f, 9.1f);
    const Vec3 at = mapped(before, point);
    for (Vec3 step : {Vec3(0.37f, 0, 0.91f), Vec3(-2.2f, 0, 0.05f), Vec3(0.013f, 0, -0.4f)}) {
        // The steps add up, while each fit is compared with the very first one.
        camera->transform().setPosition(camera->transform().position() + step);
        const ShadowFit after = fit();
        ASSERT_EQ(after.size, before.size);
        ASSERT_FLOAT_EQ(after.extent, before.extent);
        // Mapped coordinates span 2 across the map, so half the size converts to texels: at 512, a
        // shift of 0.0078125 is 2 texels.
        const Vec2 texels = (Vec2(mapped(after, point)) - Vec2(at)) * (float(after.size) * 0.5f);
        EXPECT_NEAR(texels.x, std::round(texels.x), 2e-2f) << step.x << "," << step.z;
        EXPECT_NEAR(texels.y, std::round(texels.y), 2e-2f) << step.x << "," << step.z;
    }
}

TEST_F(FollowView, NoFitWithoutReceiversInView) {
    EXPECT_FALSE(fit(1.0f, 0.0f).any) << "empty height range";
    EXPECT_FALSE(fit(100.0f, 101.0f).any) << "receivers above the camera, which looks down";
    EXPECT_FALSE(fit(-80.0f, -70.0f).any) << "below the slice the shadow distance keeps";
}

TEST_F(FollowView, AWiderRegionGetsFewerTexelsPerUnitWithinTheLimit) {
    ShadowDensity dense;
    dense.texelsPerUnit = 100.0f;
    const ShadowFit f = fitShadow(viewCorners(*camera, kAspect, 45.0f), sun, -0.5f, 3.0f, dense);
    // The wanted density asks for more texels than allowed, so the upper limit decides.
    EXPECT_EQ(f.size, dense.maxSize);
    ShadowDensity sparse;
    sparse.texelsPerUnit = 0.5f;
    // At half a texel per unit, 27 units come to about 14 texels, so the lower limit decides.
    EXPECT_EQ(fitShadow(viewCorners(*camera, kAspect, 45.0f), sun, -0.5f, 3.0f, sparse).size, sparse.minSize);
}

}  // namespace
}  // namespace sl
