// A scroll view: a window onto a taller (or wider) content that a finger drags.
//
// Lives on the viewport widget; `content` is the widget below it that moves
// (usually its only child, sized to what it holds, e.g. by a GridLayoutGroup).
// Everything below the viewport is drawn and pressed only inside the
// viewport's rectangle (Layout.h).
//
// The UI system drives it (UiSystem.h): a press inside the viewport belongs to
// it, also when it lands on a button inside. Once the finger has moved
// `dragThreshold` reference units from where it went down the press turns into
// a drag: the button under it lets go without clicking, and the content follows
// the finger along the enabled axes until release. The content never leaves a
// gap inside the viewport: it moves at most until its edge meets the
// viewport's. A release before the threshold is an ordinary tap.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class ScrollRect : public Component {
    SL_COMPONENT(ScrollRect)
public:
    Ref<GameObject> content;
    bool vertical = true;
    bool horizontal = false;
    float dragThreshold = 20;  // reference units

    bool dragging = false;  // a finger is dragging the content now

    // Moves the content by `pixels` on screen along the enabled axes, as far as
    // the viewport allows; returns the movement made (pixels). Nothing when the
    // viewport or the content is not drawn.
    Vec2 scrollBy(Vec2 pixels);
};

}  // namespace sl
