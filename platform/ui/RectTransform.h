// Layout of an interface widget inside its parent's rectangle.
//
// Lives beside the Transform of every widget object under a Canvas. Values are
// in reference units (the canvas's 1080 x 1920 design space) except anchors
// and pivot, which are fractions of the parent rectangle / own size:
//   anchorMin, anchorMax  corners of the anchor box in the parent (0..1);
//                         equal anchors pin a point, different ones stretch
//   pivot                 the point of the widget that anchoredPosition places
//   anchoredPosition      offset of the pivot from the anchor box's pivot point
//   sizeDelta             size, added to the anchor box's size (so with
//                         stretched anchors it is the margin, usually <= 0)
// The object's local scale (x, y) scales the rectangle about its pivot and
// everything below it. Objects under a canvas without a RectTransform fill
// their parent's rectangle.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl::ui {

// Screen rectangle in pixels, origin bottom-left, y up.
struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace sl::ui

namespace sl {

class RectTransform : public Component {
    SL_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle inside `parent` (pixels) when one reference unit is
    // `unitPixels` pixels along each axis.
    ui::Rect rectIn(const ui::Rect& parent, Vec2 unitPixels) const;
};

}  // namespace sl
