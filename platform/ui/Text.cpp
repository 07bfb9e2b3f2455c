/*
 * Draws the string in the widget's rectangle, scaling font units by the placement's vertical pixel
 * size.
 */
#include "platform/ui/Text.h"

namespace sl {

SL_REGISTER(Text) { ui::describeTextFields(c, false); }

void Text::draw(ui::Painter& painter, const ui::Placement& at, Color tint) {
    painter.text(text, at.rect, drawStyle(at.unitPixels.y, tint));
}

}  // namespace sl
