// Pins an interface widget to a point of the 3D world: a hit-point bar or a
// label over a character that must stay readable over the rest of the
// interface (put it on its own canvas with a high sortingOrder, and the
// canvas as a child of the character, so it comes and goes with it).
//
// Every late tick the widget's RectTransform is anchored to the bottom-left
// corner of its canvas and moved so its pivot sits where the world position
// of `target` (this object's parent when empty) plus `worldOffset` appears
// through the camera (WorldProjection's hook). While that point is behind the
// camera, or nothing projects, the widget is scaled to nothing. Expects to sit directly under its root canvas (the
// screen rectangle); it moves only its own RectTransform and scale.
#pragma once

#include "platform/scene/Component.h"

namespace sl {

class ScreenAnchor : public Component {
    SL_COMPONENT(ScreenAnchor)
public:
    Ref<GameObject> target;
    Vec3 worldOffset{0.0f};

    void lateUpdate() override { place(); }
    // The placement of the late tick, now.
    void place();
};

}  // namespace sl
