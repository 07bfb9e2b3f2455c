// The trigger test of two boxes against Bullet's own distance between them.
#include <gtest/gtest.h>

#include <random>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/BoxOverlap.h"

namespace sl::detail {
namespace {

// Bullet's signed distance between two convex shapes (negative when they overlap).
float bulletDistance(const btConvexShape& shapeA, const btTransform& a, const btConvexShape& shapeB,
                     const btTransform& b) {
    // The pair detector measures the gap between separated shapes and turns to the penetration
    // solver when they overlap, which gives the negative values. Without a result the distance
    // reads as 1e9, so callers take such a pair as far apart.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&shapeA, &shapeB, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = a;
    in.m_transformB = b;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? float(out.m_distance) : 1e9f;
}

// Takes half extents. The margins are set to zero because Bullet otherwise rounds the corners by
// the margin, and the distance would not be that of sharp boxes.
float bulletDistance(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
    btBoxShape boxA(halfA), boxB(halfB);
    boxA.setMargin(0);
    boxB.setMargin(0);
    return bulletDistance(boxA, a, boxB, b);
}

// The rotation turns the shape about its own centre, which then lies at (x, y, z).
btTransform place(btScalar x, btScalar y, btScalar z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}

// Two placed boxes given by half extents, and whether they should overlap. The box against mesh
// cases further down use only the first box and leave b and halfB empty.
struct Case {
    const char* name;
    btTransform a;
    btVector3 halfA;
    btTransform b;
    btVector3 halfB;
    bool overlap;
};

// Named in test listings by its case name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BoxOverlapCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoxOverlapCases, AgreesWithTheGeometry) {
    const Case& c = GetParam();
    EXPECT_EQ(boxesOverlap(c.a, c.halfA, c.b, c.halfB), c.overlap);
    EXPECT_EQ(boxesOverlap(c.b, c.halfB, c.a, c.halfA), c.overlap) << "the test is symmetric";
}

// As half extents this is a cube 2 units wide.
const btVector3 kUnit(1, 1, 1);
const btQuaternion kYaw45(btVector3(0, 1, 0), SIMD_PI / 4);

// Centres 2 apart are exactly the sum of the half widths, and touching counts as overlap; 2.1 does
// not. With one cube turned, the reach is 1 + 1.414 = 2.414, so 2.3 overlaps and 2.5 is clear. The
// small box inside the large one crosses none of its faces and must still be reported.
INSTANTIATE_TEST_SUITE_P(
    Placements, BoxOverlapCases,
    ::testing::Values(
        Case{"Inside", place(0, 0, 0), kUnit, place(0.2f, 0.1f, 0), btVector3(0.1f, 0.1f, 0.1f), true},
        Case{"ApartAlongX", place(0, 0, 0), kUnit, place(2.1f, 0, 0), kUnit, false},
        Case{"FacesTouching", place(0, 0, 0), kUnit, place(2, 0, 0), kUnit, true},
        // A cube turned 45 degrees reaches sqrt(2) along x with its edge.
        Case{"TurnedEdgeReaches", place(0, 0, 0), kUnit, place(2.3f, 0, 0, kYaw45), kUnit, true},
        Case{"TurnedEdgeFallsShort", place(0, 0, 0), kUnit, place(2.5f, 0, 0, kYaw45), kUnit, false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(BoxOverlap, AgreesWithBulletOnRandomPlacements) {
    // The fixed seed repeats the same draws on every run. The order in which the arguments of one
    // call are drawn is up to the compiler, so a case number need not mean the same placement in
    // another build.
    std::mt19937 rng(7);
    // Half extents run from thin slivers to 1.5, and the angle covers slightly more than a full
    // turn, from -3.2 to 3.2 radians.
    std::uniform_real_distribution<float> at(-2.0f, 2.0f), size(0.05f, 1.5f), angle(-3.2f, 3.2f);
    auto randomBox = [&](btTransform& t, btVector3& half) {
        btQuaternion q(btVector3(at(rng), at(rng), at(rng)).normalized(), angle(rng));
        t = place(at(rng), at(rng), at(rng), q);
        half = btVector3(size(rng), size(rng), size(rng));
    };
    int overlapping = 0, checked = 0;
    for (int i = 0; i < 4000; ++i) {
        btTransform a, b;
        btVector3 ha, hb;
        randomBox(a, ha);
        randomBox(b, hb);
        const float d = bulletDistance(a, ha, b, hb);
        if (std::abs(d) < 1e-3f) continue;  // too close to touching for either to be sure
        ++checked;
        overlapping += d < 0 ? 1 : 0;
        ASSERT_EQ(boxesOverlap(a, ha, b, hb), d < 0) << "case " << i << ", Bullet's distance " << d;
    }
    // Without these two bounds the loop could pass on placements that nearly all give one answer.
    // With 3900 cases checked, more than 390 must overlap and fewer than 3510.
    EXPECT_GT(overlapping, checked / 10) << "the placements cover both answers";
    EXPECT_LT(overlapping, checked - checked / 10);
}

TEST(BoxTriangleOverlap, AgreesWithBulletOnRandomPlacements) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-2.0f, 2.0f), size(0.05f, 1.5f), angle(-3.2f, 3.2f);
    int overlapping = 0, checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const btQuaternion q(btVector3(at(rng), at(rng), at(rng)).normalized(), angle(rng));
        const btTransform box = place(at(rng), at(rng), at(rng), q);
        const btVector3 half(size(rng), size(rng), size(rng));
        // The corners are drawn in world space, so the triangle is given to Bullet with the
        // identity transform, and the box alone carries a placement.
        const btVector3 v0(at(rng), at(rng), at(rng)), v1(at(rng), at(rng), at(rng)), v2(at(rng), at(rng), at(rng));
        btBoxShape boxShape(half);
        boxShape.setMargin(0);
        btTriangleShape triangle(v0, v1, v2);
        // A margin would give the flat triangle a thickness and make Bullet report contact too
        // early.
        triangle.setMargin(0);
        const float d = bulletDistance(boxShape, box, triangle, btTransform::getIdentity());
        if (std::abs(d) < 1e-3f) continue;  // too close to touching for either to be sure
        ++checked;
        overlapping += d < 0 ? 1 : 0;
        ASSERT_EQ(boxTriangleOverlap(box, half, v0, v1, v2), d < 0) << "case " << i << ", Bullet's distance " << d;
    }
    EXPECT_GT(overlapping, checked / 10) << "the placements cover both answers";
    EXPECT_LT(overlapping, checked - checked / 10);
}

TEST(SphereMeshOverlap, AgreesWithBulletOnRandomTriangles) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> at(-2.0f, 2.0f), size(0.05f, 1.5f);
    int overlapping = 0, checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 v0(at(rng), at(rng), at(rng)), v1(at(rng), at(rng), at(rng)), v2(at(rng), at(rng), at(rng));
        const btVector3 centre(at(rng), at(rng), at(rng));
        const float radius = size(rng);
        // Bullet treats a sphere as a point with its radius as the margin, so here only the
        // triangle's margin is cleared.
        btSphereShape sphere(radius);
        btTriangleShape triangle(v0, v1, v2);
        triangle.setMargin(0);
        const btTransform placed(btQuaternion::getIdentity(), centre);
        const float d = bulletDistance(sphere, placed, triangle, btTransform::getIdentity());
        if (std::abs(d) < 1e-3f) continue;
        ++checked;
        overlapping += d < 0 ? 1 : 0;
        // The shape keeps a pointer to this triangle data instead of copying it, so the data is
        // declared first and outlives the shape.
        btTriangleMesh triangles;
        triangles.addTriangle(v0, v1, v2);
        btBvhTriangleMeshShape mesh(&triangles, true);
        // The mesh placed somewhere else and turned, with the sphere carried along.
        const btTransform meshAt(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(5, 1, -3));
        // Moving both shapes by the same rotation and shift keeps their distance, so the answer
        // measured in the original frame still holds. A test that ignored the mesh's own transform
        // would fail here.
        ASSERT_EQ(sphereMeshOverlap(meshAt(centre), radius, mesh, meshAt), d < 0)
            << "case " << i << ", Bullet's distance " << d;
    }
    EXPECT_GT(overlapping, checked / 10) << "the placements cover both answers";
    EXPECT_LT(overlapping, checked - checked / 10);
}

// A wall 1 unit thick along x = 0 (two faces of a long box, as merged walls are
// triangles), placed 10 units up and turned, so the mesh's own frame is used.
class BoxMeshOverlapCases : public ::testing::TestWithParam<Case> {};

// One hollow wall serves all cases; only the box changes. Each is judged by contact with a
// triangle, not by being within the wall's volume.
TEST_P(BoxMeshOverlapCases, FindsTheTriangleItTouches) {
    btTriangleMesh triangles;
    // Corners 0 to 3 go round the bottom at y = 0, and 4 to 7 lie above them at y = 2.
    const btVector3 c[8] = {{-0.5f, 0, -5}, {0.5f, 0, -5}, {0.5f, 0, 5}, {-0.5f, 0, 5},
                            {-0.5f, 2, -5}, {0.5f, 2, -5}, {0.5f, 2, 5}, {-0.5f, 2, 5}};
    // The first four corners all have x = -0.5 and the second four x = 0.5. Each face is split
    // along the diagonal from its first to its third corner.
    const int faces[][4] = {{0, 3, 7, 4}, {1, 5, 6, 2}};  // the two long sides only: a hollow slab
    for (const auto& f : faces) {
        triangles.addTriangle(c[f[0]], c[f[1]], c[f[2]]);
        triangles.addTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
    btBvhTriangleMeshShape mesh(&triangles, true);
    const Case& k = GetParam();
    // A quarter turn lays the wall's long side along the world's x axis, so mixing up the two
    // frames would change the answers.
    const btTransform meshAt(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 2), btVector3(0, 10, 0));
    // The case's box is given in the wall's frame; place it in the world.
    EXPECT_EQ(boxMeshOverlap(meshAt * k.a, k.halfA, mesh, meshAt), k.overlap);
}

// The faces lie at x = -0.5 and 0.5. A box at x = 1 reaches in to 0.6 with half width 0.4 and
// stays clear, but to 0.45 with 0.55 and touches. The wall ends at z = 5, and the box past it
// begins at 5.5. The turned box reaches 0.5 * 1.414 = 0.707 from its centre, to x = 0.443;
// unturned it would stop at 0.65.
INSTANTIATE_TEST_SUITE_P(
    Placements, BoxMeshOverlapCases,
    ::testing::Values(Case{"AcrossTheWall", place(0, 1, 0), btVector3(1, 0.2f, 0.2f), {}, {}, true},
                      Case{"BesideTheWall", place(1.0f, 1, 0), btVector3(0.4f, 0.4f, 0.4f), {}, {}, false},
                      Case{"OverlappingAFace", place(1.0f, 1, 0), btVector3(0.55f, 0.4f, 0.4f), {}, {}, true},
                      // Inside the hollow slab, clear of both faces: no triangle is touched.
                      Case{"BetweenTheFaces", place(0, 1, 0), btVector3(0.2f, 0.2f, 0.2f), {}, {}, false},
                      Case{"PastTheEnd", place(0, 1, 6), btVector3(2, 2, 0.5f), {}, {}, false},
                      Case{"TurnedCornerReaches", place(1.15f, 1, 0, kYaw45), btVector3(0.5f, 0.5f, 0.5f), {}, {}, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sl::detail
