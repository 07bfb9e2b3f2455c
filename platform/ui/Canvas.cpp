/*
 * Computes how many window pixels one reference unit covers, from the ratios of window to
 * reference size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace sl {

SL_REGISTER(Canvas) {
    c.field("sortingOrder", &Canvas::sortingOrder);
    c.field("scaleMode", &Canvas::scaleMode);
    c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactorFor(Vec2 screen) const {
    // At least one pixel keeps both ratios above zero, so log2 stays finite.
    const float sx = std::max(screen.x, 1.0f) / kReferenceSize.x;
    const float sy = std::max(screen.y, 1.0f) / kReferenceSize.y;
    if (scaleMode == "match") {
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Ratios 1 and 4 at m 0.5 give 2, the geometric mean.
        return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
    return std::min(sx, sy);
}

float Canvas::scaleFactor() const { return scaleFactorFor(Vec2(float(Screen::width()), float(Screen::height()))); }

}  // namespace sl
