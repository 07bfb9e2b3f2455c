/*
 * Turns a slider's fraction into this object's x scale and x position at each late update.
 */
#include "platform/ui/BarFill.h"

#include <algorithm>

#include "platform/ui/Slider.h"

namespace sl {

SL_REGISTER(BarFill) {
    c.field("slider", &BarFill::slider);
    c.field("fullWidth", &BarFill::fullWidth);
}

void BarFill::lateUpdate() {
    if (!slider) return;
    const float f = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
    Vec3 scale = transform().localScale();
    Vec3 at = transform().localPosition();
    scale.x = std::max(fullWidth * f, 1e-4f);
    // With fullWidth 2 and f 0.25, x is -0.75 and the scale 0.5, so a centred unit-wide mesh still
    // starts at -1.
    at.x = -fullWidth * (1.0f - f) * 0.5f;
    transform().setLocalScale(scale);
    transform().setLocalPosition(at);
}

}  // namespace sl
