// One growing texture that holds every rasterised glyph of the interface.
//
// Fonts reserve a rectangle per glyph and size and write its coverage; the
// texture is white with the coverage in alpha, so a quad's vertex colour gives
// the text colour. Rows are packed as shelves from the top. When a glyph does
// not fit, the texture doubles in height up to `maxHeight`: existing glyphs
// keep their pixel positions (only their normalised v coordinates change,
// which is why the painter emits glyph uvs in pixels and normalises them at
// the end of the frame's overlay). Every change bumps `texture().version` so
// the renderer uploads it again.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/render/DrawList2D.h"

namespace sl::ui {

class GlyphAtlas {
public:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top row
    };

    GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

    // A free width x height area (1 pixel of padding kept around it), or nullopt
    // when even the largest texture is full.
    std::optional<Slot> reserve(int width, int height);
    // Copies 8-bit coverage (rows top-down, `stride` bytes apart) into a slot.
    void write(const Slot& slot, const std::uint8_t* coverage, int stride);
    // Forgets every glyph (the texture keeps its size); callers drop their caches.
    void clear();

    const Texture2D& texture() const { return texture_; }
    int generation() const { return generation_; }  // bumped by clear()

private:
    void grow();

    Texture2D texture_;
    int maxHeight_;
    int shelfY_ = 0, shelfX_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
};

}  // namespace sl::ui
