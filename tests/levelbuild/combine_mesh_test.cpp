// Merging a group of pieces into the combiner's mesh.
#include <gtest/gtest.h>

#include "levelbuild/CombineMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Primitives.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

class CombineMeshTest : public sl::test::SceneFixture {
protected:
    sl::GameObject& combiner(bool ownMesh) {
        sl::GameObject& o = object("Walls");
        o.transform().setPosition({10, 0, 5});
        o.transform().setEulerAngles({0, 90, 0});
        if (ownMesh) o.addComponent<sl::MeshRenderer>().mesh = "box";
        o.addComponent<sl::MeshCollider>();
        o.addComponent<CombineMesh>();
        return o;
    }
    sl::GameObject& piece(sl::GameObject& parent, const sl::Vec3& local) {
        sl::GameObject& p = object("Piece", &parent.transform());
        p.transform().setLocalPosition(local);
        auto& r = p.addComponent<sl::MeshRenderer>();
        r.mesh = "box";
        r.color = {1, 0, 0, 1};
        return p;
    }
};

TEST_F(CombineMeshTest, WithoutPiecesTheMeshIsEmptyAndChildrenHidden) {
    sl::GameObject& walls = combiner(true);
    sl::GameObject& bare = object("Bare", &walls.transform());
    frames(2);
    auto* renderer = walls.getComponent<sl::MeshRenderer>();
    ASSERT_NE(renderer->sharedMesh, nullptr);
    EXPECT_TRUE(renderer->sharedMesh->vertices.empty());
    EXPECT_EQ(walls.getComponent<sl::MeshCollider>()->mesh, renderer->sharedMesh);
    EXPECT_FALSE(bare.activeSelf());
}

TEST_F(CombineMeshTest, OwnMeshIsReplacedNotMergedAndPiecesKeepTheirPlace) {
    sl::GameObject& walls = combiner(true);
    sl::GameObject& a = piece(walls, {0, 0, 2});
    piece(a, {0, 0, 2});  // a grandchild is merged too
    const sl::Vec3 worldA = a.transform().position();
    frames(2);
    const auto& merged = walls.getComponent<sl::MeshRenderer>()->sharedMesh;
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->vertices.size(), 2 * sl::Primitives::box()->vertices.size())
        << "two pieces, the combiner's own box left out";
    // Shown at the restored place, the first piece's centre is where it was.
    sl::Vec3 centre(0);
    for (size_t v = 0; v < merged->vertices.size() / 2; ++v) centre += merged->vertices[v];
    centre /= float(merged->vertices.size() / 2);
    const sl::Vec3 shown = walls.transform().transformPoint(centre);
    EXPECT_NEAR(shown.x, worldA.x, 1e-4f);
    EXPECT_NEAR(shown.z, worldA.z, 1e-4f);
    EXPECT_EQ(walls.transform().position(), sl::Vec3(10, 0, 5));
    EXPECT_FALSE(a.activeSelf());
    ASSERT_EQ(merged->colors.size(), merged->vertices.size());
    EXPECT_EQ(merged->colors[0], (sl::Color{1, 0, 0, 1})) << "the piece's colour survives the merge";
}

// Where two pieces touch, their inner faces are not drawn, but the collider
// (and the navigation built from it) keeps every face.
TEST_F(CombineMeshTest, FacesBetweenPiecesAreLeftOutOfTheDrawnMeshOnly) {
    sl::GameObject& walls = combiner(true);
    piece(walls, {0, 0, 0});
    piece(walls, {1, 0, 0});
    frames(2);
    const auto& drawn = walls.getComponent<sl::MeshRenderer>()->sharedMesh;
    const auto& solid = walls.getComponent<sl::MeshCollider>()->mesh;
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->indices.size(), 2 * sl::Primitives::box()->indices.size());
    EXPECT_EQ(drawn->indices.size(), solid->indices.size() - 2 * 6) << "one face of each piece hidden";
}

// A piece made of a stack of boxes casts its shadow with one box; a piece of
// one box needs no stand-in.
TEST_F(CombineMeshTest, StackedPiecesCastWithOneBoxEach) {
    sl::GameObject& walls = combiner(true);
    piece(walls, {0, 0, 0});
    frames(2);
    EXPECT_EQ(walls.getComponent<sl::MeshRenderer>()->shadowMesh, nullptr) << "a lone box casts as it is drawn";

    sl::GameObject& stacked = combiner(true);
    sl::GameObject& cell = object("Cell", &stacked.transform());
    piece(cell, {0, 0.5f, 0}).transform().setLocalScale({1.2f, 1, 1.2f});  // a plinth
    piece(cell, {0, 1.5f, 0});
    frames(2);
    const auto& caster = stacked.getComponent<sl::MeshRenderer>()->shadowMesh;
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->indices.size(), sl::Primitives::box()->indices.size());
}

}  // namespace
}  // namespace game
