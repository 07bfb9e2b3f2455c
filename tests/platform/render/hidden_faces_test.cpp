// Which faces of merged boxes are left out of what is drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/HiddenFaces.h"
#include "platform/render/Primitives.h"
#include "support/PlacedBox.h"

namespace sl {
namespace {

using Piece = test::PlacedBox;

struct FacesCase {
    const char* name;
    std::vector<Piece> pieces;
    size_t trianglesKept;
};

void PrintTo(const FacesCase& c, std::ostream* os) { *os << c.name; }

class HiddenFaces : public ::testing::TestWithParam<FacesCase> {};

TEST_P(HiddenFaces, LeavesOutWhatLiesInsideAnotherSolidBox) {
    std::vector<Mesh::Part> parts;
    std::vector<bool> solid;
    for (const Piece& p : GetParam().pieces) {
        parts.push_back({Primitives::box().get(), p.matrix()});
        solid.push_back(p.solid);
    }
    const auto merged = Mesh::combine(parts);
    const auto shown = withoutHiddenFaces(merged, parts, solid);
    EXPECT_EQ(shown->indices.size() / 3, GetParam().trianglesKept);
    if (shown->indices.size() == merged->indices.size()) {
        EXPECT_EQ(shown, merged) << "nothing hidden: the merged mesh itself";
        return;
    }
    // Compacted: every vertex kept is used, and its data travelled with it.
    std::vector<bool> used(shown->vertices.size(), false);
    for (auto i : shown->indices) {
        ASSERT_LT(i, shown->vertices.size());
        used[i] = true;
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
    EXPECT_EQ(shown->normals.size(), shown->vertices.size());
    EXPECT_EQ(shown->uvs.size(), shown->vertices.size());
    EXPECT_TRUE(merged->indices.size() == Primitives::box()->indices.size() * parts.size()) << "the merge is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HiddenFaces,
    ::testing::Values(
        // The two faces where they touch face into each other.
        FacesCase{"side_by_side", {{{0, 0, 0}}, {{1, 0, 0}}}, 20},
        FacesCase{"side_by_side_one_turned", {{{0, 0, 0}}, {{1, 0, 0}, Vec3(1), 90}}, 20},
        // A wall cell's plinth reaches into its neighbour's.
        FacesCase{"overlapping", {{{0, 0, 0}}, {{0.9f, 0, 0}}}, 20},
        FacesCase{"small_inside_big", {{{0, 0, 0}, Vec3(2)}, {{0.2f, 0, 0}, Vec3(0.5f)}}, 12},
        // Neither touching face lies wholly in the other box.
        FacesCase{"offset_in_height", {{{0, 0, 0}}, {{1, 0.5f, 0}}}, 24},
        // Coincident outer faces both stay: no hole where they meet.
        FacesCase{"same_place", {{{0, 0, 0}}, {{0, 0, 0}}}, 24},
        FacesCase{"beside_one_that_is_not_solid", {{{0, 0, 0}}, {{1, 0, 0}, Vec3(1), 0, false}}, 22},
        // A box wider than the lookup grid still hides what it holds.
        FacesCase{"inside_a_floor_wider_than_the_grid", {{{0, -1, 0}, {100, 4, 100}}, {{3, 0, 7}}}, 12}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(HiddenFacesOfOtherMeshes, AMeshThatIsNotTheMergeOfThePartsIsLeftAlone) {
    std::vector<Mesh::Part> parts = {{Primitives::box().get(), Mat4(1)}, {Primitives::box().get(), Mat4(1)}};
    const auto other = Mesh::combine({parts[0]});
    EXPECT_EQ(withoutHiddenFaces(other, parts, {true, true}), other);
}

}  // namespace
}  // namespace sl
