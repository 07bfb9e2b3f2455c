// Whether a colour map can be won, by the rule the level authoring tool
// applies to the shipped levels (tools/levels/reach.py; the two agree on the
// same maps, see tests/levelbuild/reachability_test.cpp).
//
// The hero's body keeps one cell from every solid cell (wall, cover, crate,
// laser) and two from a laser; props keep their own cells out of the way (a
// barrel or spinner the 3 x 3 around its pixel, a door its wings, a floor
// button its vault). From the hero start the free cells are walked four ways,
// within the picture. Then:
//   - the hero start must be free, and the exit's cell reached;
//   - a guard must not stand on a solid or prop cell (nor on a pixel with solid
//     cells on all four sides: drawn inside a wall), and must have a reached
//     cell within 3 cells;
//   - a follower must have a reached cell within 1 cell;
//   - a coin must not lie on a solid or prop cell.
// Cells are pixels, (x, y) with row 0 at the bottom, as the generator reads them.
#pragma once

#include <string>
#include <vector>

namespace sl {
class Picture;
}

namespace game::reach {

struct Problem {
    std::string what;  // "the exit cannot be reached from the hero's start"
    int x = 0, y = 0;  // the pixel, row 0 at the bottom
};

// Every problem of the map, in the order above (guards, followers and coins
// column by column from the left, each column bottom-up). Empty: winnable.
std::vector<Problem> problems(const sl::Picture& picture);

}  // namespace game::reach
