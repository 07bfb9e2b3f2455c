// Turns widget drawing into DrawList2D quads: rectangles, sprites (9-sliced
// when they have borders) and text.
//
// One Painter lives for one overlay build. Glyph quads are emitted with atlas
// coordinates in pixels and normalised in finish() (also run by the
// destructor), because rasterising a later glyph may grow the atlas texture
// and change what a normalised v means.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"

namespace sl::ui {

struct TextDraw {
    TextStyle style;
    TextAlignment alignment;
    bool wrap = true;  // wrap at the box's width
    Color color;
    float outlinePixels = 0;  // 0: no outline
    Color outlineColor{0, 0, 0, 1};
    bool fit = true;  // shrink to fit the box (texts placed at a point have none)
};

class Painter {
public:
    // Texts are laid out through `layouts` when given (see TextLayoutCache).
    explicit Painter(DrawList2D& list, TextLayoutCache* layouts = nullptr) : list_(list), layouts_(layouts) {}
    ~Painter() { finish(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    DrawList2D& list() { return list_; }

    void fill(const Rect& r, Color color);
    // A sprite stretched over `r`; a sliced sprite keeps its borders at
    // `borderUnitsPerPixel` x `unitPixels` pixels per texture pixel. A null
    // sprite fills the rectangle with the colour.
    void sprite(const Rect& r, const Sprite* sprite, Color color, Vec2 unitPixels);
    // The text laid out in `box` (its width is the wrap width).
    void text(std::string_view utf8, const Rect& box, const TextDraw& how);

    void finish();

private:
    // `outline` > 0: the glyphs grown by that many pixels (an outline behind the text).
    void glyphs(const TextLayout& layout, Vec2 origin, const Rect& box, const TextDraw& how, float outline, Color color);

    DrawList2D& list_;
    TextLayoutCache* layouts_ = nullptr;
    std::vector<std::pair<size_t, size_t>> ownGlyphVertices_;
    // [first, last) with pixel uvs: the layout cache's list when there is one.
    std::vector<std::pair<size_t, size_t>>& glyphVertices_ = layouts_ ? layouts_->glyphRanges : ownGlyphVertices_;
};

}  // namespace sl::ui
