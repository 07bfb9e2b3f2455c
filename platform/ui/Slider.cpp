/*
 * Keeps a value inside its limits and draws it as a background bar with a fill over it. Field
 * loading and code both go through the same setters, so each change of value or limit clamps
 * again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/Painter.h"

namespace sl {

namespace {
// A registered float that goes through the slider's clamping setter.
template <class Get, class Set>
void clampedField(ClassBuilder<Slider>& c, const char* name, Get get, Set set) {
    c.property(
        name, "float", [get](const Slider& s) { return Json((s.*get)()); },
        [set](Slider& s, const Json& v, std::string& err) {
            // A wrong type leaves the slider unchanged and reports through err.
            if (!v.is_number()) return err = "expected a number", false;
            (s.*set)(v.get<float>());
            return true;
        });
}
}  // namespace

SL_REGISTER(Slider) {
    clampedField(c, "minValue", &Slider::minValue, &Slider::setMinValue);
    clampedField(c, "maxValue", &Slider::maxValue, &Slider::setMaxValue);
    // Limits must be set first: a value of 50 set while the maximum is still the default 1 becomes
    // 1.
    clampedField(c, "value", &Slider::value, &Slider::setValue);
    c.field("color", own<Slider>(&Slider::color));
    c.field("fillColor", &Slider::fillColor);
    c.field("sprite", &Slider::sprite);
}

// std::clamp needs ordered bounds; with a minimum of 2 and a maximum of 1, both bounds become 2.
void Slider::setValue(float v) { value_ = std::clamp(v, min_, std::max(min_, max_)); }

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // An empty or reversed range would divide by zero or turn negative.
    if (max_ <= min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::draw(ui::Painter& painter, const ui::Placement& at, Color tint) {
    const ui::Sprite* s = ui::findSprite(sprite);
    painter.sprite(at.rect, s, color * tint, at.unitPixels);
    const float f = normalizedValue();
    if (f <= 0) return;
    ui::Rect fill = at.rect;
    fill.max.x = fill.min.x + fill.size().x * f;
    painter.sprite(fill, s, fillColor * tint, at.unitPixels);
}

}  // namespace sl
