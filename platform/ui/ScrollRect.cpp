#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace sl {

SL_REGISTER(ScrollRect) {
    c.field("content", &ScrollRect::content);
    c.field("vertical", &ScrollRect::vertical);
    c.field("horizontal", &ScrollRect::horizontal);
    c.field("dragThreshold", &ScrollRect::dragThreshold);
    c.field("dragging", &ScrollRect::dragging);
}

namespace {
// The part of `want` (pixels) the content may move along one axis: up until its
// far edge meets the viewport's, down until its near edge does.
float limited(float want, float contentMin, float contentMax, float viewMin, float viewMax) {
    const float highest = std::max(0.0f, viewMin - contentMin);  // moving up shows more of the bottom
    const float lowest = -std::max(0.0f, contentMax - viewMax);
    return std::clamp(want, lowest, highest);
}
}  // namespace

Vec2 ScrollRect::scrollBy(Vec2 pixels) {
    GameObject* c = content.get();
    RectTransform* rt = c ? c->getComponent<RectTransform>() : nullptr;
    if (!rt || !c->transform().parent()) return Vec2(0);
    auto view = ui::placementOf(gameObject());
    auto moving = ui::placementOf(*c);
    auto parent = ui::placementOf(c->transform().parent()->gameObject());
    if (!view || !moving || !parent) return Vec2(0);
    Vec2 moved(0);
    if (horizontal)
        moved.x = limited(pixels.x, moving->rect.min.x, moving->rect.max.x, view->rect.min.x, view->rect.max.x);
    if (vertical)
        moved.y = limited(pixels.y, moving->rect.min.y, moving->rect.max.y, view->rect.min.y, view->rect.max.y);
    rt->anchoredPosition += moved / parent->unitPixels;
    return moved;
}

}  // namespace sl
