// Lays the active children of its widget out in a grid of equal cells, row by
// row from the top left, in sibling order, and grows the widget to hold them.
//
// Values in reference units. Each child is pinned to the widget's top-left
// corner and sized to `cellSize`; the grid has `columns` columns with
// `spacing` between cells and `padding` around them (x at the left and
// right, y at the top and bottom). The widget's own height (sizeDelta.y) becomes the grid's height, so a
// ScrollRect above it knows how far it scrolls; its width is left alone.
// The layout is redone in every late tick, after the frame ticks that may add
// or hide children and before the frame is drawn.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class GridLayoutGroup : public Component {
    SL_COMPONENT(GridLayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 1;  // at least 1
    Vec2 padding{0};

    void lateUpdate() override { layOut(); }
    void layOut();
};

}  // namespace sl
