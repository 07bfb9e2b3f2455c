// What the three text widgets share: content, size, colour, alignment,
// wrapping, and the styling of the "styled" kinds (bold face, outline).
//
// `text` is UTF-8 with "\n" for line breaks; game code assigns it directly.
// `fontSize` is in reference units (pixels per em on a 1080-wide canvas) for
// interface texts; TextMeshPro gives it its own meaning (see there).
// `outlineWidth` is in the same units as fontSize, 0 for none. Not a
// component class of its own; describeTextFields registers the fields.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextLayout.h"

namespace sl {

class TextGraphic : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    ui::TextAlignment alignment;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};

    // How to draw at `pixelsPerUnit` pixels per font-size unit.
    ui::TextDraw drawStyle(float pixelsPerUnit, Color tint) const;
    // Size of the text (pixels) at that scale, wrapped at `wrapWidth` pixels when wrapping.
    Vec2 measure(float pixelsPerUnit, float wrapWidth = 0) const;
};

namespace ui {
// Registers the text fields; `styled` adds the bold face.
template <class T>
void describeTextFields(ClassBuilder<T>& c, bool styled) {
    c.field("text", own<T>(&T::text));
    c.field("fontSize", own<T>(&T::fontSize));
    c.field("color", own<T>(&T::color));
    c.property(
        "alignment", "string", [](const T& t) { return Json(t.alignment.name()); },
        [](T& t, const Json& v, std::string& err) {
            auto a = v.is_string() ? TextAlignment::parse(v.get<std::string>()) : std::nullopt;
            if (!a) return err = "alignment must be TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom or BottomRight", false;
            t.alignment = *a;
            return true;
        });
    c.field("wrap", own<T>(&T::wrap));
    c.field("lineSpacing", own<T>(&T::lineSpacing));
    // Every kind may carry an outline: texts over the 3D world need one to read
    // over any floor.
    c.field("outlineWidth", own<T>(&T::outlineWidth));
    c.field("outlineColor", own<T>(&T::outlineColor));
    if (styled) c.field("bold", own<T>(&T::bold));
}
}  // namespace ui

}  // namespace sl
