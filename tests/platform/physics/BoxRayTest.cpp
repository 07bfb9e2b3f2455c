// The exact ray test of boxes against Bullet's own ray test of the same box.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BoxRay.h"

namespace sl::detail {
namespace {

// The fraction is the part of the way from start to end at which the ray enters. It and the normal
// are compared only for rays that hit.
struct RayCase {
    const char* name;
    btVector3 from, to;
    bool hits;
    btScalar fraction;
    btVector3 normal;
};

// Named in test listings by its case name, not its bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class BoxRayCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(BoxRayCases, EntersWhereTheGeometrySays) {
    const RayCase& c = GetParam();
    btScalar fraction = -1;
    btVector3 normal(0, 0, 0);
    // The box is centred on the origin with half extents 1, 2 and 3, and the ray is given in the
    // box's own frame.
    ASSERT_EQ(rayEntersBox(c.from, c.to, btVector3(1, 2, 3), fraction, normal), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(fraction, c.fraction, 1e-6);
    EXPECT_EQ(normal, c.normal);
}

// From x = -3 to 1 the ray meets the face at -1 after 2 of 4 units, fraction 0.5. From y = 6 to 0
// it meets the top at 2 after 4 of 6. A ray that starts inside has no entry and counts as a miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, BoxRayCases,
    ::testing::Values(RayCase{"FromTheLeft", btVector3(-3, 0, 0), btVector3(1, 0, 0), true, 0.5f, btVector3(-1, 0, 0)},
                      RayCase{"FromAbove", btVector3(0.5f, 6, 0), btVector3(0.5f, 0, 0), true, 4.0f / 6, btVector3(0, 1, 0)},
                      RayCase{"StopsShort", btVector3(-5, 0, 0), btVector3(-2, 0, 0), false, 0, btVector3()},
                      RayCase{"PassesBeside", btVector3(-5, 2.5f, 0), btVector3(5, 2.5f, 0), false, 0, btVector3()},
                      RayCase{"StartsInside", btVector3(0, 0, 0), btVector3(5, 0, 0), false, 0, btVector3()},
                      RayCase{"AlongAFaceOutside", btVector3(-5, 0, 3.5f), btVector3(5, 0, 3.5f), false, 0, btVector3()}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

TEST(BoxRay, AgreesWithBulletsRayTestOnRandomRaysAndBoxes) {
    // Bullet's general convex cast is itself approximate by a few hundredths
    // near edges and corners; rays that pass that close to one are skipped.
    const btScalar slack = 0.06f;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-4.0f, 4.0f), size(0.2f, 2.0f), angle(-3.2f, 3.2f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 8000; ++i) {
        btBoxShape box(btVector3(size(rng), size(rng), size(rng)));
        btCollisionObject object;
        object.setCollisionShape(&box);
        const btTransform place(btQuaternion(btVector3(at(rng), at(rng), at(rng)).normalized(), angle(rng)),
                                btVector3(at(rng), at(rng), at(rng)));
        object.setWorldTransform(place);
        const btVector3 from(at(rng) * 2, at(rng) * 2, at(rng) * 2), to(at(rng) * 2, at(rng) * 2, at(rng) * 2);
        // The tested function knows no rotation, so the ray is brought into the box's frame. This
        // keeps lengths, and the fraction can be compared directly with Bullet's.
        const btTransform inv = place.inverse();
        const btVector3 half = box.getHalfExtentsWithMargin(), localFrom = inv * from, localTo = inv * to;

        btScalar fraction = 0, unused = 0;
        btVector3 normal, unusedNormal;
        const bool ours = rayEntersBox(localFrom, localTo, half, fraction, normal);
        const bool thinner = rayEntersBox(localFrom, localTo, half - btVector3(slack, slack, slack), unused, unusedNormal);
        const bool thicker = rayEntersBox(localFrom, localTo, half + btVector3(slack, slack, slack), unused, unusedNormal);
        // The ray is tried on the box, on one 0.06 smaller per side and on one 0.06 larger. Only
        // if all three agree is the result clear enough to compare.
        if (thinner != thicker || thinner != ours) continue;  // grazes an edge, or starts near the surface

        // Bullet takes the ray's ends as transforms; the rotation stays identity and the origins
        // carry the points.
        btTransform a, b;
        a.setIdentity();
        a.setOrigin(from);
        b.setIdentity();
        b.setOrigin(to);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        btCollisionWorld::rayTestSingle(a, b, &object, &box, place, bullet);
        ASSERT_EQ(bullet.hasHit(), ours) << "ray " << i;
        if (!ours) {
            ++misses;
            continue;
        }
        ++hits;
        // The slack is a length, so it is divided by the ray's length to become a fraction: on a
        // 12 unit ray, 0.005.
        EXPECT_NEAR(fraction, bullet.m_closestHitFraction, slack / (to - from).length()) << "ray " << i;
        // Its normal near an edge is a blend of the two faces'; away from them, the face's.
        const btVector3 entry = localFrom + (localTo - localFrom) * fraction;
        bool clearOfEdges = true;
        // The axis of the hit face is left out, since the entry point lies on that face. On the
        // other two, a coordinate within the slack of the half extent means an edge is near.
        for (int k = 0; k < 3; ++k)
            if (normal[k] == 0 && std::abs(entry[k]) > half[k] - slack) clearOfEdges = false;
        if (clearOfEdges) {
            // The normal is a direction, so only the rotation is applied to it, not the shift. A
            // dot product above 0.99 allows about 8 degrees between the two.
            EXPECT_GT((place.getBasis() * normal).dot(bullet.m_hitNormalWorld), 0.99f) << "ray " << i;
        }
    }
    // Skipped rays count for neither side, so these minimums show that enough clear hits and
    // misses were left to compare.
    EXPECT_GT(hits, 200) << "the rays cover hits and misses";
    EXPECT_GT(misses, 200);
}

}  // namespace
}  // namespace sl::detail
