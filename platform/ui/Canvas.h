// A screen overlay: the root of a tree of interface widgets drawn over the 3D view.
//
// Widgets are the descendants of the canvas's object (see RectTransform for
// their layout). Layout is authored for a 1080 x 1920 portrait reference
// screen and scaled to the window:
//   "expand" (default)  scale = min(width / 1080, height / 1920): the whole
//                       reference area stays visible. On the usual tall
//                       phones (9:19.5 and the like) this is matching the
//                       width, so nothing is cut at the sides and the extra
//                       height goes to stretched widgets; on a squat tablet
//                       it matches the height instead.
//   "match"             log-blend of the two ratios by matchWidthOrHeight
//                       (0 width, 1 height), as common engines offer.
// Root canvases draw in sortingOrder (ties in scene order), later on top.
// Disabling the Canvas component (the game's "disable the joystick canvas")
// hides the canvas and everything under it, and its widgets stop taking
// input; a canvas nested under another only adds that switch.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class Canvas : public Component {
    SL_COMPONENT(Canvas)
public:
    static inline const Vec2 kReferenceSize{1080, 1920};

    int sortingOrder = 0;
    std::string scaleMode = "expand";  // "expand" or "match"
    float matchWidthOrHeight = 0;

    // Pixels per reference unit for a window of `screen` pixels.
    float scaleFactorFor(Vec2 screen) const;
    // The same for the current window (Screen::width() / height).
    float scaleFactor() const;
};

}  // namespace sl
