// Pictures drawn by the real GL renderer, read back pixel by pixel. Runs
// wherever an offscreen GL context can be made (Mesa's llvmpipe will do) and
// is skipped elsewhere.
#include <gtest/gtest.h>

#include "support/CallerLine.h"

#include <cstdlib>
#include <filesystem>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Picture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenRenderer.h"

namespace sl {
namespace {

constexpr int kSize = 100;  // pixels; the camera sees world x and z from -5 to 5, 10 pixels a unit

class GlPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can skip, because TearDown runs after a skipped SetUp too and
        // would otherwise install an empty builder.
        previousOverlay_ = overlayBuilder();
        std::string error;
        gl::RendererSettings settings;
        settings.samples = 0;  // exact colours inside shapes
        offscreen_ = window::makeOffscreenRenderer(kSize, kSize, error, settings);
        if (!offscreen_) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        gl_ = window::glRendererOf(*offscreen_);
        Screen::width() = Screen::height() = kSize;
        // Looking straight down: screen right is world +x, screen up is world +z.
        auto& cam = object("Camera", {0, 10, 0}, {1, 1, 1});
        cam.transform().setLocalEulerAngles({90, 0, 0});
        auto& c = cam.addComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = 5;
        c.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    }
    // The interface's own overlay comes back for the suites that run after.
    void TearDown() override { setOverlayBuilder(previousOverlay_); }
    OverlayBuilder previousOverlay_;

    GameObject& object(const char* name, Vec3 position, Vec3 scale) {
        auto& o = scene_.createObject(name);
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        return o;
    }
    MeshRenderer& box(const char* name, Vec3 position, Vec3 scale, Material::Shader shader, Color color) {
        auto& r = object(name, position, scale).addComponent<MeshRenderer>();
        // The shader is set on the renderer's private material, so the shared default stays as it
        // is for other renderers.
        r.materialInstance().shader = shader;
        r.color = color;
        return r;
    }
    Picture frame() {
        offscreen_->draw(scene_);
        return gl_->capture();
    }
    // Pixel at a world point on the ground.
    static Color at(const Picture& img, float x, float z) {
        // Shifts the visible range of -5 to 5 to start at zero, then scales by 10 pixels a unit:
        // (-3, 3) becomes pixel (20, 80). Rows count from the bottom. Points outside that range
        // fall outside the picture.
        return img.getPixel(int((x + 5) * 10), int((z + 5) * 10));
    }

    Scene scene_;
    // Declared after the scene, so it is destroyed first. The raw pointer below is borrowed from
    // it and must not be used once it is gone.
    std::unique_ptr<FrameRenderer> offscreen_;
    gl::GlRenderer* gl_ = nullptr;
};

// Compares red, green and blue only; alpha is ignored. Channels run from 0 to 1, so a tolerance of
// 1.5 / 255 allows one step of 8-bit rounding.
void expectColor(Color got, Color want, float tolerance, const char* what, SL_CALLER) {
    SL_TRACE_CALLER;
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(GlPicture, ShowsWhatTheSceneImplies) {
    auto& sun = object("Sun", {0, 10, 0}, {1, 1, 1});
    sun.transform().setLocalEulerAngles({45, 0, 0});  // shines down and towards +z
    sun.addComponent<Light>().shadowStrength = 1;
    object("Floor", {0, 0, 0}, {0.8f, 1, 0.8f}).addComponent<MeshRenderer>().mesh = "plane";  // x, z in [-4, 4]
    box("Green", {-3, 0.5f, 3}, {1, 1, 1}, Material::Shader::Unlit, {0, 1, 0, 1});
    box("Black", {3, 0.5f, 3}, {2, 1, 2}, Material::Shader::Unlit, {0, 0, 0, 1});
    // Spans x and z from 2.5 to 3.5 above a black box that spans 2 to 4. At (3, 3) half white over
    // black gives 0.5, while (3.8, 3.8) misses the glass and shows plain black.
    box("Glass", {3, 2, 3}, {1, 0.1f, 1}, Material::Shader::Unlit, {1, 1, 1, 0.5f});
    box("Red", {-3, 0.5f, -3}, {1, 1, 1}, Material::Shader::Lit, {1, 0, 0, 1});
    box("Pillar", {0, 1.5f, -1}, {1, 3, 1}, Material::Shader::Lit, {1, 1, 1, 1});
    setOverlayBuilder([](Scene&, DrawList2D& list) { list.addQuad({0, 0}, {10, 10}, {0, 0, 1, 1}); });

    Picture img = frame();
    ASSERT_EQ(img.width(), kSize);
    // Pixel 95 is world x = 4.5, half a unit past the floor's edge.
    expectColor(img.getPixel(95, 50), {0.2f, 0.4f, 0.6f, 1}, 1.5f / 255, "background beyond the floor");
    expectColor(at(img, -3, 3), {0, 1, 0, 1}, 1.5f / 255, "unlit green box");
    expectColor(at(img, 3, 3), {0.5f, 0.5f, 0.5f, 1}, 3.0f / 255, "half-transparent white over black");
    expectColor(at(img, 3.8f, 3.8f), {0, 0, 0, 1}, 1.5f / 255, "black box beside the glass");
    expectColor(img.getPixel(5, 5), {0, 0, 1, 1}, 1.5f / 255, "overlay quad bottom-left");

    Color red = at(img, -3, -3);
    // A lit colour depends on the light's angle and the ambient share, so it is bounded loosely
    // instead of matched exactly.
    EXPECT_GT(red.r, 0.4f);
    EXPECT_LT(red.g, 0.05f);
    EXPECT_LT(red.b, 0.05f);

    // The pillar's shadow falls towards +z; in front of it (-z) the floor is in the sun.
    Color shaded = at(img, 0, 1.5f), sunny = at(img, 0, -3.5f);
    // The pillar is 3 high and the sun stands at 45 degrees, so the shadow runs 3 units from the
    // far face at z = -0.5 to z = 2.5. The shaded sample at 1.5 lies inside it, and the sunny one
    // at -3.5 is still on the floor.
    EXPECT_GT(sunny.r, shaded.r + 0.15f) << "sunny " << sunny.r << " shaded " << shaded.r;
    EXPECT_GT(shaded.r, 0.1f) << "ambient light keeps shadows from going black";
}

TEST_F(GlPicture, DisabledRenderersAndDisabledCamerasDrawNothing) {
    auto& hidden = box("Hidden", {0, 0.5f, 0}, {4, 1, 4}, Material::Shader::Unlit, {1, 0, 0, 1});
    hidden.setEnabled(false);
    // The box covers the centre of the view, so this pixel would be red if it were drawn.
    expectColor(frame().getPixel(50, 50), {0.2f, 0.4f, 0.6f, 1}, 1.5f / 255, "disabled renderer");
    scene_.findByPath("Camera")->getComponent<Camera>()->setEnabled(false);
    expectColor(frame().getPixel(50, 50), {0, 0, 0, 1}, 1.5f / 255, "no camera: black");
}

TEST_F(GlPicture, RefilledMeshesReuseTheirBuffersAndBatchesShareDrawCalls) {
    auto mesh = std::make_shared<Mesh>();
    // Refills the mesh in place with separate triangles, three vertices each, wound so that their
    // normals point up at the camera. The renderer holds the same mesh object, so the next frame
    // sees the new contents without being told.
    auto fill = [&](int triangles) {
        mesh->clear();
        for (int i = 0; i < triangles; ++i) {
            auto b = std::uint32_t(mesh->vertices.size());
            float x = float(i) - 2;
            mesh->vertices.insert(mesh->vertices.end(), {{x, 0.1f, 0}, {x, 0.1f, 1}, {x + 1, 0.1f, 0}});
            mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2});
        }
        mesh->recalculateNormals();
    };
    fill(4);
    object("Fan", {0, 0, 0}, {1, 1, 1}).addComponent<MeshRenderer>().sharedMesh = mesh;
    // Ten columns by five rows. All crates end up with the same default material, which the draw
    // call limit below relies on.
    for (int i = 0; i < 50; ++i)
        box("Crate", {float(i % 10) - 4.5f, 0.2f, float(i / 10) - 4}, {0.3f, 0.3f, 0.3f}, Material::Shader::Lit,
            {1, 1, 1, 1})
            .sharedMaterial = Materials::defaultMaterial();

    frame();
    auto& cache = gl_->meshes();
    // Read after a first frame, when both meshes have been uploaded, so later checks measure only
    // what the refills add.
    long uploads = cache.uploads(), allocations = cache.allocations();
    EXPECT_LE(offscreen_->drawCalls(), 3) << "51 renderers of two meshes";

    frame();
    EXPECT_EQ(cache.uploads(), uploads) << "unchanged meshes are not uploaded again";
    // Three triangles need 9 vertices, which fit where the first fill put 12: one more upload, no
    // new buffer.
    fill(3);
    frame();
    EXPECT_EQ(cache.uploads(), uploads + 1);
    EXPECT_EQ(cache.allocations(), allocations) << "a refill that fits reuses the buffers";
    // Forty triangles need 120 vertices, far more than the buffers were made for, so they must
    // grow.
    fill(40);
    frame();
    EXPECT_GT(cache.allocations(), allocations);
}

TEST_F(GlPicture, TexturesShowAndOverlayTexturesFollowTheirVersion) {
    auto& r = box("Tiled", {0, 0.5f, 0}, {4, 1, 4}, Material::Shader::Unlit, {1, 1, 1, 1});
    r.materialInstance().texture = Picture(2, 2, {1, 0, 1, 1}).toTexture();
    Texture2D badge;
    badge.width = badge.height = 1;
    badge.rgba = {255, 255, 0, 255};
    // The builder refers to the local badge and runs during each draw. Changes to the badge
    // therefore reach the next frame, but nothing may be drawn with this builder once the test
    // body has returned.
    setOverlayBuilder([&](Scene&, DrawList2D& list) { list.addQuad({80, 80}, {100, 100}, {1, 1, 1, 1}, &badge); });

    Picture first = frame();
    expectColor(first.getPixel(50, 50), {1, 0, 1, 1}, 1.5f / 255, "textured box");
    expectColor(first.getPixel(90, 90), {1, 1, 0, 1}, 1.5f / 255, "overlay texture");

    // Only the bytes change here, and the renderer goes by the version, so the old yellow is
    // expected until the version is raised.
    badge.rgba = {0, 255, 255, 255};
    expectColor(frame().getPixel(90, 90), {1, 1, 0, 1}, 1.5f / 255, "same version: not uploaded again");
    ++badge.version;
    expectColor(frame().getPixel(90, 90), {0, 1, 1, 1}, 1.5f / 255, "new version: uploaded");
}

// The executable's headless path: the offscreen factory is registered and
// writes the demo scene's last frame.
TEST(HeadlessScreenshot, WritesTheDemoScene) {
    std::string error;
    // Tries a tiny context first, so a machine without offscreen GL skips the test and any later
    // failure of the command counts as a real one.
    if (!window::makeOffscreenRenderer(8, 8, error)) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time from overwriting each other's
    // picture.
    fs::path png = fs::temp_directory_path() / ("sl-demo-" + std::to_string(::getpid()) + ".png");
    std::string cmd = std::string(SIGHTLINE_BINARY) + " --headless --scene scenes/demo --frames 3 --screenshot " +
                      png.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto img = Picture::fromFile(png.string(), error);
    // Removed before the load is asserted, so a failed load leaves no file behind.
    fs::remove(png);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width(), 540);
    EXPECT_EQ(img->height(), 960);
    // The top rows show the sky beyond the floor (the camera's background).
    expectColor(img->getPixel(270, 955), {0.55f, 0.78f, 0.95f, 1}, 2.0f / 255, "sky");
}

// A renderer marked to show through is drawn in one flat colour where other
// geometry hides it, in its own colour where it is in sight, and its own
// parts never tint each other.
TEST_F(GlPicture, SilhouetteShowsThroughWhatHidesIt) {
    const Color red{1, 0, 0, 1}, roofGrey{0.5f, 0.5f, 0.5f, 1}, shape{0.36f, 0.72f, 1.0f, 1};
    box("Roof", {-3, 3, 0}, {2, 0.2f, 2}, Material::Shader::Unlit, roofGrey);
    box("OtherRoof", {0, 3, 3}, {2, 0.2f, 2}, Material::Shader::Unlit, roofGrey);
    box("Hidden", {-3, 0.5f, 0}, {1, 1, 1}, Material::Shader::Unlit, red).silhouette = true;
    box("InSight", {3, 0.5f, 0}, {1, 1, 1}, Material::Shader::Unlit, red).silhouette = true;
    box("Hat", {3, 1.5f, -3}, {1, 0.2f, 1}, Material::Shader::Unlit, {0, 1, 0, 1}).silhouette = true;
    box("Body", {3, 0.5f, -3}, {1, 1, 1}, Material::Shader::Unlit, red).silhouette = true;
    box("Plain", {0, 0.5f, 3}, {1, 1, 1}, Material::Shader::Unlit, red);

    const Picture img = frame();
    expectColor(at(img, -3, 0), shape, 1.5f / 255, "hidden under the roof: its shape");
    expectColor(at(img, -3.8f, 0.8f), roofGrey, 1.5f / 255, "the roof beside the shape");
    expectColor(at(img, 3, 0), red, 1.5f / 255, "in sight: its own colour");
    expectColor(at(img, 3, -3), {0, 1, 0, 1}, 1.5f / 255, "its own hat hides the body without a shape");
    expectColor(at(img, 0, 3), roofGrey, 1.5f / 255, "an unmarked renderer stays hidden");
}

// The framing a camera adds for drawing: the lens shift moves the picture up
// or down the screen, the view offset slides the viewpoint.
TEST_F(GlPicture, LensShiftAndViewOffsetMoveThePicture) {
    box("Marker", {0, 0.5f, 0}, {1, 1, 1}, Material::Shader::Unlit, {1, 0, 0, 1});
    auto* cam = scene_.findByPath("Camera")->getComponent<Camera>();
    cam->lensShift = {0, -0.4f};  // 20 % of the height: 20 pixels, two units, lower
    Picture img = frame();
    expectColor(img.getPixel(50, 50 - 20), {1, 0, 0, 1}, 1.5f / 255, "the marker drawn lower");
    expectColor(img.getPixel(50, 50), {0.2f, 0.4f, 0.6f, 1}, 1.5f / 255, "nothing at the middle");
    cam->lensShift = {0, 0};
    cam->viewOffset = {3, 0, 0};  // the view slides right: the marker shows 30 pixels to the left
    img = frame();
    expectColor(img.getPixel(50 - 30, 50), {1, 0, 0, 1}, 1.5f / 255, "the marker left of the middle");
    expectColor(img.getPixel(50, 50), {0.2f, 0.4f, 0.6f, 1}, 1.5f / 255, "nothing at the middle");
    EXPECT_EQ(cam->transform().position(), Vec3(0, 10, 0)) << "the camera's object stays put";
}

}  // namespace
}  // namespace sl
