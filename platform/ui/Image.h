// A picture or a plain coloured rectangle filling its widget rectangle.
//
// `sprite` names the picture (see Sprite.h: "" plain colour, a built-in
// shape such as "rounded" or "coin", or "atlas:name"); `color` tints it.
// The game swaps faces by assigning sprites (the sound switch) and compares
// them by name. With preserveAspect the picture keeps its proportions,
// centred in the rectangle.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sl {

class Image : public Graphic {
    SL_COMPONENT(Image)
public:
    std::string sprite;
    bool preserveAspect = false;

    // Shows an atlas or built-in sprite (nullptr: plain colour).
    void setSprite(const ui::Sprite* s) { sprite = s ? s->name : std::string(); }

    void draw(ui::Painter& painter, const ui::Placement& at, Color tint) override;
};

}  // namespace sl
