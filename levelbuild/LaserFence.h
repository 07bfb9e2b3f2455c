// Joins the laser cells of a built colour map into one beam per fence.
//
// A laser fence is drawn as a run of laser cells side by side in one row of
// the map; every cell's template carries its own trigger box, one cell wide.
// A hero crossing where two cells meet would touch both boxes at once and be
// hurt twice by one beam. So once a map is built, the cells of each run share
// one trigger volume: the first cell's box is stretched over the whole run and
// the boxes of the others are switched off (their beam meshes stay). A laser
// still hurts on entry only; now one crossing is one entry.
//
// Called by the level generator after its build pass. Cells are placed 0.5
// apart along x with no rotation (LevelGenerator::cellPosition), so a run is
// consecutive x in one map row; cells stacked along z are separate beams.
#pragma once

#include <vector>

namespace sl {
class GameObject;
}

namespace game {

struct LaserCell {
    int x = 0, y = 0;            // pixel of the colour map
    sl::GameObject* object = nullptr;  // the placed copy, carrying lasertrigger and its box
};

// Merges every run of side-by-side cells; returns the number of fences left.
int mergeLaserFences(std::vector<LaserCell> cells);

}  // namespace game
