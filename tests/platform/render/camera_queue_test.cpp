/*
 * Covers the camera's mapping between world and screen, the choice of the main camera, and the
 * order in which the render queue hands out draw items. The queue tests add items in mixed order,
 * call finish(), then read batches() as ranges into ordered(). Opaque batches come first,
 * translucent ones after them. No mesh data is needed, since items are told apart by mesh address
 * alone.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

TEST(Camera, ProjectsAheadToTheCentreAndWorldRightToScreenRight) {
    Screen::width() = 540;
    Screen::height() = 960;
    Scene scene;
    auto& cam = scene.createObject("Camera").addComponent<Camera>();
    // A default camera sits at the origin looking along +z, so this point lands at the middle of
    // the screen, 540 / 2 and 960 / 2. The z result is the distance ahead in world units.
    Vec3 ahead = cam.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270, 1e-2f);
    EXPECT_NEAR(ahead.y, 480, 1e-2f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Joystick right is world +x: it must show on the right with the camera looking along +z.
    EXPECT_GT(cam.worldToScreenPoint({1, 0, 10}).x, 270);
    // Screen y grows upward, so a higher world point has a larger y.
    EXPECT_GT(cam.worldToScreenPoint({0, 1, 10}).y, 480);

    Ray r = cam.screenPointToRay({270, 480});
    EXPECT_NEAR(r.direction.z, 1, 1e-4f);
    // Round trip: a point 5 units along the ray through a pixel must project back onto that pixel.
    Ray toCorner = cam.screenPointToRay({100, 800});
    Vec3 corner = cam.worldToScreenPoint(toCorner.origin + toCorner.direction * 5.0f);
    EXPECT_NEAR(corner.x, 100, 0.5f);
    EXPECT_NEAR(corner.y, 800, 0.5f);
}

TEST(Camera, MainPrefersTheMainCameraTagAndSkipsDisabledOnes) {
    Scene scene;
    scene.makeCurrent();
    // Created before the tagged camera, so picking the first one found would fail the next check.
    auto& first = scene.createObject("First").addComponent<Camera>();
    auto& tagged = scene.createObject("Tagged");
    tagged.tag = "MainCamera";
    auto& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    tagged.setActive(false);
    // An inactive object and a disabled component both rule a camera out; with none left the
    // result is null.
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderQueue, BatchesOpaqueByMeshShaderAndTextureAndSortsTranslucentFarToNear) {
    int meshA = 0, meshB = 0;
    Texture2D tex;
    RenderQueue q;
    auto item = [](const void* mesh, const Texture2D* t, float alpha, float dist) {
        DrawItem d;
        d.mesh = mesh;
        d.texture = t;
        d.color = {1, 1, 1, alpha};
        d.viewDistance = dist;
        return d;
    };
    q.add(item(&meshA, nullptr, 1, 5));
    q.add(item(&meshB, nullptr, 1, 1));
    q.add(item(&meshA, nullptr, 1, 2));
    q.add(item(&meshA, &tex, 1, 3));
    q.add(item(&meshA, nullptr, 0.5f, 1));
    q.add(item(&meshA, nullptr, 0.5f, 9));
    q.finish();
    ASSERT_EQ(q.opaqueBatchCount(), 3u);
    // The four opaque items form three batches, as only the two with meshA and no texture can
    // merge. The two translucent items share mesh and texture but stay separate, giving five.
    ASSERT_EQ(q.batches().size(), 5u);
    size_t covered = 0;
    for (size_t b = 0; b < q.opaqueBatchCount(); ++b) {
        const DrawBatch& batch = q.batches()[b];
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            EXPECT_EQ(q.ordered()[i].mesh, batch.mesh);
            EXPECT_EQ(q.ordered()[i].texture, batch.texture);
        }
        if (batch.count == 2) {
            // Within an opaque batch the nearer item comes first, here 2 before 5.
            EXPECT_LT(q.ordered()[batch.first].viewDistance, q.ordered()[batch.first + 1].viewDistance);
        }
        covered += batch.count;
    }
    EXPECT_EQ(covered, 4u);
    EXPECT_TRUE(q.batches()[3].translucent);
    // Blending needs what lies behind drawn first, so 9 precedes 1.
    EXPECT_EQ(q.ordered()[q.batches()[3].first].viewDistance, 9);
    EXPECT_EQ(q.ordered()[q.batches()[4].first].viewDistance, 1);
}

// A floor shares the cube mesh with the crates standing on it, and the merged
// walls are one big mesh: both must come after the small things in front of
// them, or every pixel those cover is shaded twice.
TEST(RenderQueue, LargeOpaqueItemsComeAfterTheSmallOnesInFrontOfThem) {
    int cube = 0, walls = 0, figure = 0;
    RenderQueue q;
    auto item = [](const void* mesh, float dist, float radius) {
        DrawItem d;
        d.mesh = mesh;
        d.viewDistance = dist;
        d.radius = radius;
        return d;
    };
    q.add(item(&cube, 12, 40));  // the floor: its centre nearer than the crates
    q.add(item(&cube, 15, 0.5f));
    q.add(item(&walls, 18, 25));
    q.add(item(&cube, 14, 0.5f));
    q.add(item(&figure, 16, 1));
    q.finish();
    ASSERT_EQ(q.opaqueBatchCount(), 3u);
    // The expected batch order follows the largest radius in each: figure 1, walls 25, cubes 40
    // because of the floor.
    EXPECT_EQ(q.batches()[0].mesh, &figure);
    EXPECT_EQ(q.batches()[1].mesh, &walls);
    const DrawBatch& cubes = q.batches()[2];
    ASSERT_EQ(cubes.mesh, &cube);
    ASSERT_EQ(cubes.count, 3u);
    // The crates run near to far, 14 then 15. The floor goes last despite its distance of 12,
    // since its size outweighs its nearer centre.
    EXPECT_EQ(q.ordered()[cubes.first].viewDistance, 14);
    EXPECT_EQ(q.ordered()[cubes.first + 1].viewDistance, 15);
    EXPECT_EQ(q.ordered()[cubes.first + 2].radius, 40);
}

}  // namespace
}  // namespace sl
