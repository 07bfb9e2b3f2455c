/*
 * Sorts the laser cells by row and then column, which makes each run contiguous, and walks them
 * once, widening the first box of a run and switching off the others.
 */
#include "levelbuild/LaserFence.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace game {

int mergeLaserFences(std::vector<LaserCell> cells) {
    // Every later box lookup is dereferenced unchecked, so cells without an object or box must go
    // first.
    std::erase_if(cells, [](const LaserCell& c) { return !c.object || !c.object->getComponent<sl::BoxCollider>(); });
    std::sort(cells.begin(), cells.end(),
              [](const LaserCell& a, const LaserCell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    int fences = 0;
    for (size_t first = 0; first < cells.size();) {
        size_t last = first;
        while (last + 1 < cells.size() && cells[last + 1].y == cells[first].y && cells[last + 1].x == cells[last].x + 1)
            ++last;
        ++fences;
        auto* beam = cells[first].object->getComponent<sl::BoxCollider>();
        const float scaleX = cells[first].object->transform().localScale().x;
        // The run's world length in the first cell's own units: the cells are 0.5 apart.
        const float extra = scaleX != 0.0f ? 0.5f * float(last - first) / scaleX : 0.0f;
        // Four cells at scale 0.5 give extra = 0.5 * 3 / 0.5 = 3; moving the centre by half of
        // that keeps the near edge in place.
        beam->size.x += extra;
        beam->center.x += extra / 2;
        for (size_t k = first + 1; k <= last; ++k) cells[k].object->getComponent<sl::BoxCollider>()->setEnabled(false);
        first = last + 1;
    }
    return fences;
}

}  // namespace game
