// Basic interface text: a string drawn in its widget rectangle with one of
// nine alignments, wrapped at the rectangle's width unless `wrap` is off.
// Fields: text, fontSize, color, alignment, wrap, lineSpacing, outlineWidth, outlineColor.
#pragma once

#include "platform/ui/TextGraphic.h"

namespace sl {

class Text : public TextGraphic {
    SL_COMPONENT(Text)
public:
    void draw(ui::Painter& painter, const ui::Placement& at, Color tint) override;
};

}  // namespace sl
