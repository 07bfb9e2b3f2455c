// Styled interface text: a Text with a bold face and an outline on request
// (fields bold, outlineWidth, outlineColor besides the Text fields).
#pragma once

#include "platform/ui/TextGraphic.h"

namespace sl {

class TextMeshProUGUI : public TextGraphic {
    SL_COMPONENT(TextMeshProUGUI)
public:
    void draw(ui::Painter& painter, const ui::Placement& at, Color tint) override;
};

}  // namespace sl
