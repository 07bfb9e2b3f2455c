// The trigger test of two boxes against Bullet's own distance between them.
#include <gtest/gtest.h>

#include <random>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/BoxOverlap.h"

namespace sl::detail {
namespace {

// Bullet's signed distance between the boxes (negative when they overlap).
float bulletDistance(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
    btBoxShape boxA(halfA), boxB(halfB);
    boxA.setMargin(0);
    boxB.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&boxA, &boxB, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = a;
    in.m_transformB = b;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? float(out.m_distance) : 1e9f;
}

btTransform place(btScalar x, btScalar y, btScalar z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}

struct Case {
    const char* name;
    btTransform a;
    btVector3 halfA;
    btTransform b;
    btVector3 halfB;
    bool overlap;
};

class BoxOverlapCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoxOverlapCases, AgreesWithTheGeometry) {
    const Case& c = GetParam();
    EXPECT_EQ(boxesOverlap(c.a, c.halfA, c.b, c.halfB), c.overlap);
    EXPECT_EQ(boxesOverlap(c.b, c.halfB, c.a, c.halfA), c.overlap) << "the test is symmetric";
}

const btVector3 kUnit(1, 1, 1);
const btQuaternion kYaw45(btVector3(0, 1, 0), SIMD_PI / 4);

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
    std::mt19937 rng(7);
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
    EXPECT_GT(overlapping, checked / 10) << "the placements cover both answers";
    EXPECT_LT(overlapping, checked - checked / 10);
}

}  // namespace
}  // namespace sl::detail
