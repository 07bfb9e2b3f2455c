/*
 * Turns the shared text fields into a pixel-sized drawing request; measuring goes through the same
 * request.
 */
#include "platform/ui/TextGraphic.h"

namespace sl {

ui::TextDraw TextGraphic::drawStyle(float pixelsPerUnit, Color tint) const {
    ui::TextDraw d;
    d.style.pixelSize = fontSize * pixelsPerUnit;
    d.style.face = bold ? ui::FontFace::Bold : ui::FontFace::Regular;
    d.style.lineSpacing = lineSpacing;
    d.alignment = alignment;
    d.wrap = wrap;
    d.color = color * tint;
    d.outlinePixels = outlineWidth * pixelsPerUnit;
    // The outline fades with the text: tint and text alpha of 0.5 each leave it a quarter of its
    // own alpha.
    d.outlineColor = outlineColor * Color{1, 1, 1, tint.a * color.a};
    return d;
}

Vec2 TextGraphic::measure(float pixelsPerUnit, float wrapWidth) const {
    const ui::TextDraw d = drawStyle(pixelsPerUnit, {});
    return ui::measureText(text, d.style, wrap ? wrapWidth : 0);
}

}  // namespace sl
