// Queries of a mesh made of boxes met at the boxes' faces: what a triangle of
// those faces would answer, including the cases where a solid box would not
// (a ray that starts inside, a sphere within a box that reaches no face).
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BoxFaces.h"

namespace sl::detail {
namespace {

struct FaceRayCase {
    const char* name;
    btVector3 from, to;
    bool hits;
    btScalar fraction;
    btVector3 normal;
};

void PrintTo(const FaceRayCase& c, std::ostream* os) { *os << c.name; }

class BoxFaceRays : public ::testing::TestWithParam<FaceRayCase> {};

TEST_P(BoxFaceRays, CrossTheFaceATriangleWouldReport) {
    const FaceRayCase& c = GetParam();
    btScalar fraction = -1;
    btVector3 normal(0, 0, 0);
    const bool hit = segmentCrossesBoxFaces(c.from, c.to, btVector3(1, 1, 1), fraction, normal);
    ASSERT_EQ(hit, c.hits);
    if (!hit) return;
    EXPECT_NEAR(fraction, c.fraction, 1e-6);
    EXPECT_NEAR((normal - c.normal).length(), 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxFaceRays,
    ::testing::Values(FaceRayCase{"from_outside_enters", {-3, 0, 0}, {1, 0, 0}, true, 0.5, {-1, 0, 0}},
                      FaceRayCase{"from_inside_leaves_facing_back", {0, 0, 0}, {0, 0, 2}, true, 0.5, {0, 0, -1}},
                      FaceRayCase{"inside_and_too_short", {0, 0, 0}, {0, 0, 0.5}, false, 0, {0, 0, 0}},
                      FaceRayCase{"stops_short_of_the_box", {-3, 0, 0}, {-2, 0, 0}, false, 0, {0, 0, 0}},
                      FaceRayCase{"box_behind", {3, 0, 0}, {5, 0, 0}, false, 0, {0, 0, 0}},
                      FaceRayCase{"passes_beside", {-3, 2, 0}, {3, 2, 0}, false, 0, {0, 0, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

// One box of half size 1 at the origin and one of half size 0.5 at x = 4.
struct TwoBoxes {
    btBoxShape big{btVector3(1, 1, 1)}, small{btVector3(0.5, 0.5, 0.5)};
    btCompoundShape compound{true, 2};
    TwoBoxes() {
        compound.addChildShape(btTransform::getIdentity(), &big);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(4, 0, 0)), &small);
    }
};

TEST(BoxFaceSpheres, TouchAFaceNotTheSolid) {
    TwoBoxes b;
    const btTransform at(btQuaternion::getIdentity(), btVector3(10, 0, 0));
    struct Case {
        const char* name;
        btVector3 centre;
        btScalar radius;
        bool touches;
    } cases[] = {
        {"outside_within_reach", {11.5, 0, 0}, 0.6f, true},
        {"outside_out_of_reach", {11.5, 0, 0}, 0.4f, false},
        {"inside_reaching_a_face", {10.5, 0, 0}, 0.6f, true},
        {"inside_reaching_no_face", {10, 0, 0}, 0.5, false},
        {"the_far_box", {15, 0, 0}, 0.6f, true},
        {"between_the_boxes", {12.4f, 3, 0}, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sphereTouchesBoxFaces(c.centre, c.radius, b.compound, at), c.touches) << c.name;
}

TEST(BoxFaceSegments, ReportEachCrossedBoxInTheWorldFrame) {
    TwoBoxes b;
    const btTransform at(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(0, 0, 0));  // x turns to -z
    int crossed = 0;
    btScalar nearest = 2;
    segmentBoxFaces(btVector3(0, 0, 10), btVector3(0, 0, -10), b.compound, at,
                    [&](btScalar fraction, const btVector3& normal, int) {
                        ++crossed;
                        nearest = std::min(nearest, fraction);
                        EXPECT_NEAR(normal.z(), 1, 1e-5);  // facing the start
                        return btScalar(1);
                    });
    EXPECT_EQ(crossed, 2);
    EXPECT_NEAR(nearest, (10 - 1) / 20.0f, 1e-5);
}

}  // namespace
}  // namespace sl::detail
