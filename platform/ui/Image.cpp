/*
 * Draws a named sprite, or a plain colour when the name finds none, over the widget's rectangle,
 * first shrunk if proportions must hold.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/Painter.h"

namespace sl {

SL_REGISTER(Image) {
    c.field("color", own<Image>(&Image::color));
    c.field("sprite", &Image::sprite);
    c.field("preserveAspect", &Image::preserveAspect);
}

void Image::draw(ui::Painter& painter, const ui::Placement& at, Color tint) {
    const ui::Sprite* s = ui::findSprite(sprite);
    ui::Rect r = at.rect;
    if (preserveAspect && s && s->pixelSize.x > 0 && s->pixelSize.y > 0) {
        const Vec2 size = r.size();
        // The smaller ratio fits both axes: a 100 x 50 picture in a 300 x 100 rectangle gets k = 2
        // and covers 200 x 100.
        const float k = std::min(size.x / s->pixelSize.x, size.y / s->pixelSize.y);
        const Vec2 half = s->pixelSize * k * 0.5f;
        r = {r.center() - half, r.center() + half};
    }
    painter.sprite(r, s, color * tint, at.unitPixels);
}

}  // namespace sl
