// Text layouts kept from one overlay build to the next.
//
// The interface draws nearly the same texts every frame, and laying a text
// out allocates (the decoded string, its lines and glyphs), so the overlay
// asks this cache first. A layout is looked up by everything that shapes it:
// the text, the style asked for, the box, whether it shrinks to fit and
// wraps, and the font it was measured with. Layouts not asked for between two
// beginFrame() calls are dropped, so the cache holds about one frame's texts.
// Owned by the engine context (EngineContext::textLayouts); one overlay build
// at a time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextLayout.h"

namespace sl::ui {

class TextLayoutCache {
public:
    // The layout Painter::text draws: fitted to `box` when `fit`, else laid
    // out at `style`'s size; `style` takes the size used. The reference holds
    // until the next call.
    const TextLayout& layout(std::string_view utf8, TextStyle& style, Vec2 box, bool fit, bool wrap);
    // Drops the layouts nobody asked for since the last call.
    void beginFrame();
    size_t size() const { return entries_.size(); }

    // The painter's list of glyph vertex ranges, kept here for its capacity.
    std::vector<std::pair<size_t, size_t>> glyphRanges;

private:
    struct Entry {
        std::string text;
        TextStyle asked;
        Vec2 box{0};
        bool fit = false;
        bool wrap = false;
        const Font* font = nullptr;
        float fittedSize = 0;
        TextLayout layout;
        bool used = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace sl::ui
