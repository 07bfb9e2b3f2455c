// Where widgets are on screen, in draw order: shared by the overlay builder,
// pointer hit testing and the script runner's taps.
//
// A widget is drawn when its object is active in the hierarchy and every
// Canvas from its root canvas down to it is enabled. Draw order: root
// canvases by sortingOrder (ties in scene order), then depth first with a
// parent before its children, children in sibling order. Later is on top.
// Below a ScrollRect everything is cut to the scroll view's rectangle: drawn
// only inside it and pressed only inside it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace sl {
class Canvas;
class GameObject;
class Scene;
}  // namespace sl

namespace sl::ui {

struct Placement {
    Rect rect;            // pixels
    Vec2 unitPixels{1};   // pixels per reference unit on each axis (canvas scale x local scale)
    Canvas* canvas = nullptr;  // the root canvas
    bool clipped = false;  // inside a scroll view: only `clip` of it shows
    Rect clip;             // pixels

    // The part of the rectangle that shows (empty size when none does).
    Rect shown() const;
    // The point lies on the part that shows.
    bool shows(Vec2 at) const { return rect.contains(at) && (!clipped || clip.contains(at)); }
};

// Root canvases that are drawn, in draw order.
std::vector<Canvas*> drawnCanvases(Scene& scene);
// Every drawn object under the drawn canvases, in draw order (canvas objects included).
void forEachWidget(Scene& scene, const std::function<void(GameObject&, const Placement&)>& visit);
// Placement of one object, or nullopt when it is not drawn (inactive, under no canvas or a disabled one).
std::optional<Placement> placementOf(GameObject& object);

}  // namespace sl::ui
