/*
 * Appends quads to a draw list for plain rectangles, stretched or 9-sliced sprites, and text. Text
 * is laid out first, through the shared cache when there is one, then placed in its box and
 * emitted once for the outline and once for the face. Glyph quads go out with uvs in atlas pixels
 * and their vertex ranges are remembered; finish() must run after the last text to turn those uvs
 * into fractions.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace sl::ui {

void Painter::fill(const Rect& r, Color color) {
    if (color.a <= 0) return;
    list_.addQuad(r.min, r.max, color);
}

void Painter::sprite(const Rect& r, const Sprite* s, Color color, Vec2 unitPixels) {
    if (color.a <= 0) return;
    if (!s || !s->texture) {
        fill(r, color);
        return;
    }
    if (!s->sliced()) {
        list_.addQuad(r.min, r.max, color, s->texture, s->uvMin, s->uvMax);
        return;
    }
    // Screen widths of the borders, shrunk together when the widget is smaller than them.
    const Vec2 k = unitPixels * s->borderUnitsPerPixel;
    float l = s->border.x * k.x, b = s->border.y * k.y, rt = s->border.z * k.x, t = s->border.w * k.y;
    const Vec2 size = r.size();
    // Left and right borders of 30 pixels on a widget 40 wide give f = 2/3, so each becomes 20 and
    // the middle column vanishes.
    if (l + rt > size.x && l + rt > 0) {
        const float f = size.x / (l + rt);
        l *= f, rt *= f;
    }
    if (b + t > size.y && b + t > 0) {
        const float f = size.y / (b + t);
        b *= f, t *= f;
    }
    const Vec2 duv = s->uvMax - s->uvMin;
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b, r.max.y - t, r.max.y};
    // The uvs use the unshrunk borders, so a shrunk corner shows its whole picture squeezed, not
    // cut off. A border of 8 in a region 32 pixels wide takes a quarter of duv.
    const float us[4] = {s->uvMin.x, s->uvMin.x + s->border.x / s->pixelSize.x * duv.x,
                         s->uvMax.x - s->border.z / s->pixelSize.x * duv.x, s->uvMax.x};
    // v runs down the texture while y runs up the screen.
    const float vs[4] = {s->uvMax.y, s->uvMax.y - s->border.y / s->pixelSize.y * duv.y,
                         s->uvMin.y + s->border.w / s->pixelSize.y * duv.y, s->uvMin.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are dropped: a side with no border, or a middle squeezed out by
            // the borders.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            list_.addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, s->texture, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
        }
}

void Painter::text(std::string_view utf8, const Rect& box, const TextDraw& how) {
    if (utf8.empty() || (how.color.a <= 0 && how.outlinePixels <= 0)) return;
    // A text that does not fit its box shrinks rather than split words or spill over.
    TextDraw fitted = how;
    // Holds the layout made without a cache; it must outlive the reference below, which is used
    // until the end of the method.
    TextLayout made;
    const TextLayout& layout =
        layouts_ ? layouts_->layout(utf8, fitted.style, box.size(), how.fit, how.wrap)
                 : (made = how.fit ? layoutToFit(utf8, fitted.style, box.size(), how.wrap)
                                   : layoutText(utf8, how.style, how.wrap ? box.size().x : 0));
    if (layout.lines.empty()) return;
    // The outline shrinks with the text: a 40 pixel style fitted at 30 turns an outline of 4 into
    // 3.
    if (how.style.pixelSize > 0) fitted.outlinePixels *= fitted.style.pixelSize / how.style.pixelSize;
    float top = box.max.y;
    if (how.alignment.vertical == VerticalAlign::Middle) top = box.center().y + layout.size.y * 0.5f;
    else if (how.alignment.vertical == VerticalAlign::Bottom) top = box.min.y + layout.size.y;
    // Baseline of the first line, rounded to a whole pixel. The x stays 0 because glyphs() works
    // out the left edge of each line from its width.
    const Vec2 origin{0, std::round(top - layout.ascent)};
    // The outline: each glyph's shape grown by its width, one quad behind the glyph.
    if (fitted.outlinePixels > 0 && how.outlineColor.a > 0)
        glyphs(layout, origin, box, fitted, fitted.outlinePixels, how.outlineColor);
    glyphs(layout, origin, box, fitted, 0.0f, how.color);
}

void Painter::glyphs(const TextLayout& layout, Vec2 origin, const Rect& box, const TextDraw& how, float outline, Color color) {
    if (color.a <= 0) return;
    Font* font = Font::get(how.style.face);
    if (!font) return;
    const Texture2D* atlas = &Font::atlas().texture();
    // Marks where this run starts, so that finish() rescales glyph vertices only and leaves sprite
    // uvs, already fractions, alone.
    const size_t first = list_.vertices.size();
    float baseline = origin.y;
    for (const TextLine& line : layout.lines) {
        float left = box.min.x;
        if (how.alignment.horizontal == HorizontalAlign::Center) left = box.center().x - line.width * 0.5f;
        else if (how.alignment.horizontal == HorizontalAlign::Right) left = box.max.x - line.width;
        left = std::round(left);
        for (const PlacedGlyph& g : line.glyphs) {
            const GlyphQuad q = font->glyph(g.codepoint, how.style.pixelSize, outline);
            if (q.size.x <= 0) continue;
            const Vec2 min = Vec2(left + g.x, baseline) + q.offset;
            const Vec2 uvMin(float(q.slot.x), float(q.slot.y));
            const Vec2 uvMax(float(q.slot.x + q.slot.width), float(q.slot.y + q.slot.height));
            list_.addQuad(min, min + q.size, color, atlas, uvMin, uvMax);
        }
        baseline -= layout.lineHeight;
    }
    if (list_.vertices.size() > first) glyphVertices_.emplace_back(first, list_.vertices.size());
}

// The atlas size is read here, once all glyphs are in, so every range is divided by the final
// size. Clearing the ranges makes a second call, such as the destructor's, do nothing; otherwise
// the uvs would be scaled twice.
void Painter::finish() {
    const Texture2D& t = Font::atlas().texture();
    const Vec2 scale(1.0f / float(t.width), 1.0f / float(t.height));
    for (auto [first, last] : glyphVertices_)
        for (size_t i = first; i < last; ++i) list_.vertices[i].uv *= scale;
    glyphVertices_.clear();
}

}  // namespace sl::ui
