/*
 * Draws like the plain text widget, but its registered fields also include the bold face.
 */
#include "platform/ui/TextMeshProUGUI.h"

namespace sl {

SL_REGISTER(TextMeshProUGUI) { ui::describeTextFields(c, true); }

void TextMeshProUGUI::draw(ui::Painter& painter, const ui::Placement& at, Color tint) {
    painter.text(text, at.rect, drawStyle(at.unitPixels.y, tint));
}

}  // namespace sl
