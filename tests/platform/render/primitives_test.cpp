/*
 * Checks the built-in meshes as data. Shapes are looked up by name, and a table of expected bounds
 * drives two tests, one for sizes and index ranges and one for the way faces and normals point.
 * The solids also go through an edge check for holes and flipped triangles, which the coarse
 * copies of the round ones must pass too. The remaining tests settle which mesh object a lookup
 * hands back.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/render/Primitives.h"

namespace sl {
namespace {

using WeldedPoint = std::tuple<int, int, int>;
// Rounds to steps of 0.0001 so that vertices at one position compare equal even when their normals
// or uvs differ: x = 0.5 and x = 0.50003 both become 5000.
WeldedPoint weld(const Vec3& p) {
    return {int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f))};
}

// The bounds serve twice: as the expected size, and as the source of the centre that "outward" is
// measured from when closed is true.
struct ShapeCase {
    const char* name;
    bool closed;
    Vec3 min, max;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShape, HasExpectedBoundsAndSaneData) {
    const ShapeCase& c = GetParam();
    auto m = Primitives::named(c.name);
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uvs.size(), m->vertices.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (auto i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->boundsMin()[k], c.min[k], 1e-4f) << c.name << " axis " << k;
        EXPECT_NEAR(m->boundsMax()[k], c.max[k], 1e-4f) << c.name << " axis " << k;
    }
}

// Closed: every edge (vertices welded by position) is used once in each
// direction, so the surface has no holes and consistent winding.
void expectClosed(const Mesh& m, const std::string& name) {
    // Keyed by direction: a triangle 0, 1, 2 counts 0-1, 1-2 and 2-0, and a neighbour wound the
    // same way walks the shared edge as 1-0, so both entries stay at 1.
    std::map<std::pair<WeldedPoint, WeldedPoint>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            WeldedPoint a = weld(m.vertices[m.indices[t + size_t(e)]]);
            WeldedPoint b = weld(m.vertices[m.indices[t + size_t((e + 1) % 3)]]);
            // Two corners welded into one would give an edge that is its own reverse and so pass
            // as closed. The assertion leaves only this helper; the calling test runs on.
            ASSERT_NE(a, b) << name << ": degenerate triangle " << t / 3;
            ++edges[{a, b}];
        }
    for (auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << name << ": edge used twice in one direction";
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << name << ": open edge";
    }
}

class ClosedPrimitive : public ::testing::TestWithParam<const char*> {};

TEST_P(ClosedPrimitive, HasEveryEdgeOnceInEachDirection) { expectClosed(*Primitives::named(GetParam()), GetParam()); }

// The coarse copy of a round shape is the same solid: as tall and as wide,
// closed, and far lighter. Only the box stays itself.
class CoarsePrimitive : public ::testing::TestWithParam<const char*> {};

TEST_P(CoarsePrimitive, IsTheSameClosedSolidWithFewerTriangles) {
    const auto fine = Primitives::named(GetParam());
    const auto& coarse = Primitives::coarse(fine);
    // The box comes back as the same object, which could not pass the halved triangle count below.
    if (std::string(GetParam()) == "box") {
        EXPECT_EQ(coarse, fine);
        return;
    }
    ASSERT_NE(coarse, fine);
    EXPECT_LE(coarse->indices.size() * 2, fine->indices.size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(coarse->boundsMin()[k], fine->boundsMin()[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(coarse->boundsMax()[k], fine->boundsMax()[k], 1e-4f) << "axis " << k;
    }
    expectClosed(*coarse, std::string(GetParam()) + " stand-in");
}

INSTANTIATE_TEST_SUITE_P(Primitives, CoarsePrimitive, ::testing::Values("box", "sphere", "capsule", "cylinder"),
                         [](const auto& i) { return std::string(i.param); });

// The copy has the capsule's geometry but is another object, so the lookup must go by identity and
// return the very pointer it was given.
TEST(Primitives, AMeshOfItsOwnHasNoCoarseCopy) {
    auto own = std::make_shared<Mesh>(*Primitives::capsule());
    EXPECT_EQ(Primitives::coarse(own), own);
}

// All shapes are convex around the origin (or flat): faces wind so their
// cross product and the vertex normals point away from the inside.
TEST_P(PrimitiveShape, FacesAndNormalsPointOutward) {
    const ShapeCase& c = GetParam();
    auto m = Primitives::named(c.name);
    Vec3 centre = (c.min + c.max) * 0.5f;
    // A flat shape's centre lies in its own surface, so the direction from there to a triangle is
    // at right angles to the normal and its dot product is 0. A fixed facing is used instead.
    Vec3 flatNormal = std::string(c.name) == "plane" ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vec3& a = m->vertices[m->indices[t]];
        const Vec3& b = m->vertices[m->indices[t + 1]];
        const Vec3& d = m->vertices[m->indices[t + 2]];
        Vec3 face = glm::cross(b - a, d - a);
        // For a box triangle on the side x = 0.5 the cross product is (1, 0, 0) and the dot
        // product 0.5. Reversed winding makes it negative and a triangle without area makes it 0,
        // so both fail.
        Vec3 out = c.closed ? (a + b + d) / 3.0f - centre : flatNormal;
        EXPECT_GT(glm::dot(face, out), 0) << c.name << " triangle " << t / 3;
    }
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        Vec3 out = c.closed ? m->vertices[i] - centre : flatNormal;
        EXPECT_GT(glm::dot(m->normals[i], out), 0) << c.name << " vertex " << i;
        EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveShape,
                         ::testing::Values(ShapeCase{"box", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"sphere", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"capsule", true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{"cylinder", true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{"plane", false, {-5, 0, -5}, {5, 0, 5}},
                                           ShapeCase{"quad", false, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedPrimitive, ::testing::Values("box", "sphere", "capsule", "cylinder"),
                         [](const auto& i) { return std::string(i.param); });

// These compare pointers: "cube" must give the same shared mesh as "box", not merely an equal one.
TEST(Primitives, AreSharedAndUnknownNamesGiveNothing) {
    EXPECT_EQ(Primitives::named("box"), Primitives::box());
    EXPECT_EQ(Primitives::named("cube"), Primitives::box());
    EXPECT_EQ(Primitives::named("pyramid"), nullptr);
    EXPECT_EQ(Primitives::named(""), nullptr);
}

}  // namespace
}  // namespace sl
