// A horizontal bar showing a value between minValue and maxValue: the HP bars
// and the loading progress bar. Display only; it takes no pointer input.
//
// Drawn as the background (`color`, over the whole rectangle) and the fill
// (`fillColor`, from the left edge to the value's fraction), both with
// `sprite` when one is named ("rounded" gives a pill-shaped bar).
// The value always stays inside [minValue, maxValue]: setting it clamps, and
// moving a limit clamps it again (a bar at 1 shows 0.9 after its maximum is
// set to 0.9). Templates set the three as fields, limits before the value.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace sl {

class Slider : public Graphic {
    SL_COMPONENT(Slider)
public:
    Slider() { color = {0.15f, 0.15f, 0.15f, 0.8f}; }

    Color fillColor{0.3f, 0.85f, 0.35f, 1};
    std::string sprite;

    float value() const { return value_; }
    void setValue(float v);
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    // The value's fraction of the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;

    void draw(ui::Painter& painter, const ui::Placement& at, Color tint) override;

private:
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace sl
