// Styled text shown in the 3D world (the in-level enemy counter): drawn over
// the 3D view at its object's world position projected through the active
// camera (WorldProjection), aligned around that point, far texts first.
//
// fontSize is in tenths of a world unit (10 makes a line about one unit
// tall), scaled by the object's world scale; when the projection gives no
// pixels-per-unit, it counts as a reference-unit size like an interface text.
// Wrapping applies only with wrapWidth > 0 (world units). Not drawn while the
// hook is unset, the point is behind the camera, the component is disabled,
// or a MeshRenderer on the same object is disabled (the game blinks the
// counter by switching its renderer).
#pragma once

#include <optional>

#include "platform/ui/TextGraphic.h"
#include "platform/ui/WorldProjection.h"

namespace sl {

class TextMeshPro : public TextGraphic {
    SL_COMPONENT(TextMeshPro)
public:
    TextMeshPro() { fontSize = 10; }

    float wrapWidth = 0;

    // Where and how large the text is drawn this frame; nullopt when it is not.
    struct ScreenText {
        ui::ScreenPoint point;
        float pixelsPerUnit = 1;  // per font-size unit
    };
    std::optional<ScreenText> screenText() const;

    // Interface traversal does not draw world texts; the overlay builder calls drawInWorld.
    void draw(ui::Painter&, const ui::Placement&, Color) override {}
    void drawInWorld(ui::Painter& painter, const ScreenText& at);
};

}  // namespace sl
