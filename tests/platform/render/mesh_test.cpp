/*
 * Checks that meshes can be refilled without moving their storage, that normals and bounds follow
 * the contents, and that several parts merge into one mesh. The refill tests share a fan builder
 * that clears, fills and recomputes normals in that order. The merge tests compare the result with
 * the source parts, whose vertices and indices appear one part after another.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace sl {
namespace {

// A fan like a view cone: apex plus `rays` points on an arc, in the XZ plane.
void fillFan(Mesh& m, int rays) {
    m.clear();
    m.vertices.push_back(Vec3(0));
    for (int i = 0; i < rays; ++i) {
        float a = float(i) * 0.1f;
        m.vertices.push_back({std::sin(a), 0, std::cos(a)});
    }
    // Each triangle joins the apex to two neighbouring arc points, so 9 rays give 10 vertices, 8
    // triangles and 24 indices; fewer than two rays give no triangle. This winding makes the
    // normals point up.
    for (int i = 0; i + 1 < rays; ++i)
        m.indices.insert(m.indices.end(), {0u, std::uint32_t(i + 1), std::uint32_t(i + 2)});
    m.recalculateNormals();
}

TEST(Mesh, RefillOfTheSameSizeKeepsItsStorageAndBumpsTheVersion) {
    Mesh m;
    fillFan(m, 9);
    const Vec3* vertices = m.vertices.data();
    const std::uint32_t* indices = m.indices.data();
    const Vec3* normals = m.normals.data();
    auto version = m.version;
    // The sizes run 9, 8, 7, 9, 8, so the fan both shrinks and grows back within its first
    // capacity.
    for (int tick = 0; tick < 5; ++tick) fillFan(m, 9 - tick % 3);  // never larger than the first fill
    EXPECT_EQ(m.vertices.data(), vertices);
    EXPECT_EQ(m.indices.data(), indices);
    EXPECT_EQ(m.normals.data(), normals);
    EXPECT_GT(m.version, version);
}

TEST(Mesh, RecalculatedNormalsOfAFloorFanPointUp) {
    Mesh m;
    fillFan(m, 9);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (const Vec3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

TEST(Mesh, ClearedMeshIsEmptyAndHasZeroBounds) {
    Mesh m;
    fillFan(m, 5);
    m.clear();
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.indices.empty());
    EXPECT_EQ(m.boundsMin(), Vec3(0));
    EXPECT_EQ(m.boundsMax(), Vec3(0));
}

TEST(MeshCombine, JoinsPartsWithTheirMatricesAndOffsetsIndices) {
    auto box = Primitives::box();
    Mat4 right = glm::translate(Mat4(1), Vec3(3, 0, 0));
    Mat4 turnedUp = glm::translate(Mat4(1), Vec3(0, 5, 0)) * glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
    // The part without a mesh must be skipped, leaving exactly two boxes in the counts below.
    auto merged = Mesh::combine({{box.get(), right}, {nullptr, Mat4(1)}, {box.get(), turnedUp}});

    size_t nv = box->vertices.size(), ni = box->indices.size();
    ASSERT_EQ(merged->vertices.size(), 2 * nv);
    ASSERT_EQ(merged->indices.size(), 2 * ni);
    EXPECT_EQ(merged->normals.size(), merged->vertices.size());
    // The second box's vertices start at nv, so its indices are shifted by that much.
    for (size_t i = 0; i < ni; ++i) EXPECT_EQ(merged->indices[ni + i], box->indices[i] + nv);
    // The left edge comes from the turned box around x = 0, the right edge from the one moved to x
    // = 3, and the top from the turned one at y = 5, each half a unit out.
    EXPECT_NEAR(merged->boundsMin().x, -0.5f, 1e-5f);
    EXPECT_NEAR(merged->boundsMax().x, 3.5f, 1e-5f);
    EXPECT_NEAR(merged->boundsMax().y, 5.5f, 1e-5f);
    // The +x face of the second box turned a quarter about z now faces +y.
    for (size_t i = 0; i < nv; ++i)
        if (box->normals[i] == Vec3(1, 0, 0)) {
            Vec3 n = merged->normals[nv + i];
            EXPECT_NEAR(n.y, 1.0f, 1e-5f);
        }
}

TEST(MeshCombine, PadsUvsWhenOnlySomePartsHaveThemAndEmptyListGivesEmptyMesh) {
    Mesh bare;
    bare.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    bare.indices = {0, 1, 2};
    auto merged = Mesh::combine({{&bare, Mat4(1)}, {Primitives::quad().get(), Mat4(1)}});
    // The first part has no texture coordinates but the quad does, so zeros fill the gap and keep
    // both arrays the same length.
    EXPECT_EQ(merged->uvs.size(), merged->vertices.size());
    EXPECT_EQ(merged->uvs[0], Vec2(0));

    // No parts still gives a mesh that can be read, not a null pointer.
    auto empty = Mesh::combine({});
    EXPECT_TRUE(empty->vertices.empty());
    EXPECT_TRUE(empty->indices.empty());
}

}  // namespace
}  // namespace sl
