/*
 * Places active children in grid cells by overwriting their anchors, pivot, size and position,
 * then sets the widget's own height from the rows used. Children that are inactive or have no
 * RectTransform take no cell, so no gaps appear.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sl {

SL_REGISTER(GridLayoutGroup) {
    c.field("cellSize", &GridLayoutGroup::cellSize);
    c.field("spacing", &GridLayoutGroup::spacing);
    c.field("columns", &GridLayoutGroup::columns);
    c.field("padding", &GridLayoutGroup::padding);
}

void GridLayoutGroup::layOut() {
    const int cols = std::max(1, columns);
    const Vec2 pitch = cellSize + spacing;
    int placed = 0;
    for (Transform* ch : transform().children()) {
        GameObject& o = ch->gameObject();
        if (!o.activeSelf()) continue;
        auto* rt = o.getComponent<RectTransform>();
        if (!rt) continue;
        const int row = placed / cols, col = placed % cols;
        rt->anchorMin = rt->anchorMax = Vec2(0, 1);
        rt->pivot = Vec2(0.5f);
        rt->sizeDelta = cellSize;
        // The position is the cell's centre, with y negative downwards. With 3 columns, 100-unit
        // cells, spacing 10 and no padding, the fifth child lands at (160, -160).
        rt->anchoredPosition = {padding.x + float(col) * pitch.x + cellSize.x * 0.5f,
                                -(padding.y + float(row) * pitch.y + cellSize.y * 0.5f)};
        ++placed;
    }
    if (auto* own = gameObject().getComponent<RectTransform>()) {
        // Rounds up: 7 children in 3 columns need 3 rows, and none need 0.
        const int rows = (placed + cols - 1) / cols;
        own->sizeDelta.y = 2 * padding.y + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    }
}

}  // namespace sl
