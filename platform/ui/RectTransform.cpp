/*
 * Registers the layout fields and computes a widget's pixel rectangle from its parent's.
 */
#include "platform/ui/RectTransform.h"

namespace sl {

SL_REGISTER(RectTransform) {
    c.field("anchorMin", &RectTransform::anchorMin);
    c.field("anchorMax", &RectTransform::anchorMax);
    c.field("pivot", &RectTransform::pivot);
    c.field("anchoredPosition", &RectTransform::anchoredPosition);
    c.field("sizeDelta", &RectTransform::sizeDelta);
}

ui::Rect RectTransform::rectIn(const ui::Rect& parent, Vec2 unitPixels) const {
    const Vec2 psize = parent.size();
    const Vec2 boxMin = parent.min + psize * anchorMin;
    const Vec2 boxMax = parent.min + psize * anchorMax;
    // With anchors 0 and 1, sizeDelta -20 and a pivot of 0.5, a parent spanning 0 to 200 gives
    // size 180 around 100, so 10 to 190.
    const Vec2 size = (boxMax - boxMin) + sizeDelta * unitPixels;
    const Vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition * unitPixels;
    return {pivotAt - size * pivot, pivotAt + size * (Vec2(1.0f) - pivot)};
}

}  // namespace sl
