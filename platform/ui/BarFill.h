// Shows a Slider's value on a bar in the world (a hit-point bar over a
// character): scales this object along its local x to the slider's fraction
// of `fullWidth`, keeping the bar's left end where it is. Runs in the late
// tick, after the frame's damage.
#pragma once

#include "platform/scene/Component.h"

namespace sl {

class Slider;

class BarFill : public Component {
    SL_COMPONENT(BarFill)
public:
    Ref<Slider> slider;
    float fullWidth = 1.0f;  // the local x scale at a full bar

    void lateUpdate() override;
};

}  // namespace sl
