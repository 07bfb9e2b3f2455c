// The coarse boxes a merged level mesh casts its shadow with.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/HiddenFaces.h"
#include "platform/render/Primitives.h"
#include "platform/render/StackedCaster.h"
#include "support/PlacedBox.h"

namespace sl {
namespace {

struct StackBox {
    int piece;
    test::PlacedBox box;
};

struct StackCase {
    const char* name;
    std::vector<StackBox> boxes;
    size_t casterTriangles;  // 0: no caster, the drawn mesh casts
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

// The level's wall cell: plinth, face, groove, cap edge, cap top.
std::vector<StackBox> wallCell(int piece, Vec3 at, float turn = 0) {
    const Mat4 place = glm::rotate(glm::translate(Mat4(1), at), glm::radians(turn), Vec3(0, 1, 0));
    std::vector<StackBox> cell = {{piece, {{0, 0.15f, 0}, {0.55f, 0.3f, 0.55f}}},
                                  {piece, {{0, 1.175f, 0}, {0.5f, 2.25f, 0.5f}}},
                                  {piece, {{0, 2.24f, 0}, {0.52f, 0.06f, 0.52f}}},
                                  {piece, {{0, 2.36f, 0}, {0.59f, 0.12f, 0.59f}}},
                                  {piece, {{0, 2.46f, 0}, {0.53f, 0.08f, 0.53f}}}};
    for (StackBox& b : cell) {
        b.box.position = Vec3(place * Vec4(b.box.position, 1));
        b.box.turnDegrees = turn;
    }
    return cell;
}

std::vector<StackBox> joined(std::vector<StackBox> a, const std::vector<StackBox>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class StackedCaster : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackedCaster, CastsWithOneBoxPerStackThatLiesInsideIt) {
    std::vector<Mesh::Part> parts;
    std::vector<bool> solid;
    std::vector<int> group;
    for (const StackBox& b : GetParam().boxes) {
        parts.push_back({Primitives::box().get(), b.box.matrix()});
        solid.push_back(b.box.solid);
        group.push_back(b.piece);
    }
    const auto drawn = withoutHiddenFaces(Mesh::combine(parts), parts, solid);
    const auto caster = stackedShadowCaster(parts, solid, group, *drawn);
    if (GetParam().casterTriangles == 0) {
        EXPECT_EQ(caster, nullptr);
        return;
    }
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->indices.size() / 3, GetParam().casterTriangles);
    // Every corner of the caster lies in one of its own piece's boxes, so it
    // cannot shade the faces it stands in for.
    for (const Vec3& v : caster->vertices) {
        bool inAny = false;
        for (const Mesh::Part& p : parts) {
            const Vec3 local(glm::inverse(p.transform) * Vec4(v, 1));
            inAny = inAny || (std::abs(local.x) <= 0.5f + 1e-3f && std::abs(local.y) <= 0.5f + 1e-3f &&
                              std::abs(local.z) <= 0.5f + 1e-3f);
        }
        EXPECT_TRUE(inAny) << v.x << ", " << v.y << ", " << v.z;
    }
}

// Cell sides touching their neighbour's are hidden: 12 triangles for one box,
// 10 for each end of a row and 8 between.
INSTANTIATE_TEST_SUITE_P(
    Boxes, StackedCaster,
    ::testing::Values(
        StackCase{"wall_cell", wallCell(0, {0, 0, 0}), 12},
        StackCase{"wall_cell_turned", wallCell(0, {3, 0, 1}, 30), 12},
        StackCase{"row_of_three_cells", joined(joined(wallCell(0, {0, 0, 0}), wallCell(1, {0.5f, 0, 0})), wallCell(2, {1, 0, 0})),
             10 + 8 + 10},
        StackCase{"gap_in_the_stack", {{0, {{0, 0.5f, 0}}}, {0, {{0, 2.0f, 0}}}}, 0},
        StackCase{"footprints_apart", {{0, {{0, 0.5f, 0}}}, {0, {{2, 1.0f, 0}}}}, 0},
        StackCase{"one_box_turned", {{0, {{0, 0.5f, 0}}}, {0, {{0, 1.5f, 0}, {1, 1, 1}, 45}}}, 0},
        StackCase{"one_box_see_through", {{0, {{0, 0.5f, 0}, {1.2f, 1, 1.2f}}}, {0, {{0, 1.5f, 0}, {1, 1, 1}, 0, false}}},
                  0},
        StackCase{"stack_next_to_a_loose_box", joined(wallCell(0, {0, 0, 0}), {{1, {{5, 0.5f, 0}, {1, 1, 1}, 45}}}),
             12 + 12}),
    [](const ::testing::TestParamInfo<StackCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sl
