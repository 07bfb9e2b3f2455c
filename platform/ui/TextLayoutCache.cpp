/*
 * Finds a layout by a linear search over the entries and builds it on a miss. Each hit or build
 * marks its entry as used, and beginFrame() drops the unmarked ones and clears the marks for the
 * next round.
 */
#include "platform/ui/TextLayoutCache.h"

#include <algorithm>

namespace sl::ui {

namespace {
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.face == b.face && a.lineSpacing == b.lineSpacing;
}
}  // namespace

const TextLayout& TextLayoutCache::layout(std::string_view utf8, TextStyle& style, Vec2 box, bool fit, bool wrap) {
    const Font* font = Font::get(style.face);
    // Without fitting or wrapping the box does not shape the text.
    const Vec2 shaping = fit ? box : wrap ? Vec2(box.x, 0) : Vec2(0);
    for (Entry& e : entries_) {
        // Compared with the size asked for, not the fitted one, as callers come back with the
        // unshrunk style.
        if (e.fit == fit && e.wrap == wrap && e.font == font && e.box == shaping && sameStyle(e.asked, style) &&
            e.text == utf8) {
            e.used = true;
            style.pixelSize = e.fittedSize;
            return e.layout;
        }
    }
    Entry& e = entries_.emplace_back();
    e.text = utf8;
    // Must be stored before layoutToFit, which shrinks `style` in place.
    e.asked = style;
    e.box = shaping;
    e.fit = fit;
    e.wrap = wrap;
    e.font = font;
    e.layout = fit ? layoutToFit(utf8, style, box, wrap) : layoutText(utf8, style, wrap ? box.x : 0);
    e.fittedSize = style.pixelSize;
    e.used = true;
    return e.layout;
}

void TextLayoutCache::beginFrame() {
    std::erase_if(entries_, [](const Entry& e) { return !e.used; });
    for (Entry& e : entries_) e.used = false;
}

}  // namespace sl::ui
