/*
 * Lays text out in one pass over the decoded characters: each glyph gets a pen position on the
 * current line, and one that would pass the wrap width closes that line first. Measuring runs the
 * same layout and keeps only its size. Fitting repeats the layout at smaller and smaller sizes
 * until nothing overflows or the floor is near. The alignment names are a table searched in both
 * directions.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace sl::ui {

namespace {
// The line being filled; `previous` is 0 at a line start, so the first glyph gets no kerning.
struct LineBuilder {
    const Font& font;
    float px;
    TextLine line;
    char32_t previous = 0;

    // Must grow the width by the same amount as add(), or the wrap test would disagree with the
    // line it builds.
    float advanceOf(char32_t cp) const {
        return font.advance(cp, px) + (previous ? font.kerning(previous, cp, px) : 0.0f);
    }
    void add(char32_t cp) {
        float x = line.width + (previous ? font.kerning(previous, cp, px) : 0.0f);
        line.glyphs.push_back({cp, x});
        line.width = x + font.advance(cp, px);
        previous = cp;
    }
};

// Width of a line without trailing spaces.
float trimmedWidth(const Font& font, float px, const TextLine& line) {
    size_t n = line.glyphs.size();
    while (n > 0 && line.glyphs[n - 1].codepoint == U' ') --n;
    if (n == 0) return 0;
    return line.glyphs[n - 1].x + font.advance(line.glyphs[n - 1].codepoint, px);
}
}  // namespace

TextLayout layoutText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TextLayout out;
    Font* font = Font::get(style.face);
    // Leaves no lines and a zero line height, whereas a lone "\n" makes two empty lines.
    if (!font || utf8.empty()) return out;
    const float px = style.pixelSize;
    const FontMetrics m = font->metrics(px);
    out.lineHeight = m.lineHeight() * style.lineSpacing;
    out.ascent = m.ascent;

    const std::u32string text = decodeUtf8(utf8);
    LineBuilder b{*font, px, {}, 0};
    auto finish = [&](bool wrapped) {
        // Only the width shrinks here; the trailing space glyphs stay in the line. Lines ended by
        // "\n" or the end of the text keep their spaces in the width.
        if (wrapped) b.line.width = trimmedWidth(*font, px, b.line);
        out.lines.push_back(std::move(b.line));
        b.line = {};
        b.previous = 0;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        if (cp == U'\n') {
            finish(false);
            continue;
        }
        if (cp == U'\r') continue;
        // Spaces never cause a break, so they may hang past the width. An empty line accepts a
        // glyph of any width, which keeps a very narrow box from producing blank lines.
        if (wrapWidth > 0 && cp != U' ' && !b.line.glyphs.empty() && b.line.width + b.advanceOf(cp) > wrapWidth) {
            // Break after the last space of the line when there is one.
            auto& g = b.line.glyphs;
            auto space = std::find_if(g.rbegin(), g.rend(), [](const PlacedGlyph& p) { return p.codepoint == U' '; });
            if (space != g.rend()) {
                // The reverse iterator's distance to rend() is one past the space: in "ab cd" the
                // space is at index 2 and cut is 3.
                const size_t cut = size_t(g.rend() - space);  // index after the space
                // Copied out first, because finish() moves the line's glyphs away.
                std::vector<PlacedGlyph> rest(g.begin() + long(cut), g.end());
                g.erase(g.begin() + long(cut), g.end());
                finish(true);
                // Adding the glyphs afresh restarts their positions at 0 and drops the kerning
                // against the space.
                for (const PlacedGlyph& p : rest) b.add(p.codepoint);
                // The carried-over word may itself still be too long; fall through.
                if (!(b.line.glyphs.empty() || b.line.width + b.advanceOf(cp) <= wrapWidth)) {
                    finish(true);
                    out.brokeInsideWord = true;
                }
            } else {
                finish(true);
                out.brokeInsideWord = true;
            }
        }
        b.add(cp);
    }
    finish(false);

    for (const auto& l : out.lines) out.size.x = std::max(out.size.x, l.width);
    out.size.y = float(out.lines.size()) * out.lineHeight;
    return out;
}

TextLayout layoutToFit(std::string_view utf8, TextStyle& style, Vec2 box, bool wrap) {
    // Taken before the loop, which changes style.pixelSize.
    const float smallest = style.pixelSize * kSmallestFitScale;
    TextLayout layout = layoutText(utf8, style, wrap ? box.x : 0);
    auto overflows = [&](const TextLayout& l) {
        // Half a pixel of slack absorbs rounding. Width is tested only without wrapping; with it,
        // a word that is too wide shows up as brokeInsideWord.
        return l.brokeInsideWord || l.size.y > box.y + 0.5f || (!wrap && l.size.x > box.x + 0.5f);
    };
    // The next size is tested before it is used, so the result never falls below the floor: at
    // most ten steps, from 36 to about 15.6.
    while (overflows(layout) && style.pixelSize * 0.92f >= smallest) {
        style.pixelSize *= 0.92f;
        layout = layoutText(utf8, style, wrap ? box.x : 0);
    }
    return layout;
}

Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    return layoutText(utf8, style, wrapWidth).size;
}

}  // namespace sl::ui

namespace sl::ui {

namespace {
struct AlignName {
    const char* shortName;
    const char* longName;
    TextAlignment value;
};
constexpr AlignName kAlignNames[] = {
    {"TopLeft", "UpperLeft", {HorizontalAlign::Left, VerticalAlign::Top}},
    {"Top", "UpperCenter", {HorizontalAlign::Center, VerticalAlign::Top}},
    {"TopRight", "UpperRight", {HorizontalAlign::Right, VerticalAlign::Top}},
    {"Left", "MiddleLeft", {HorizontalAlign::Left, VerticalAlign::Middle}},
    {"Center", "MiddleCenter", {HorizontalAlign::Center, VerticalAlign::Middle}},
    {"Right", "MiddleRight", {HorizontalAlign::Right, VerticalAlign::Middle}},
    {"BottomLeft", "LowerLeft", {HorizontalAlign::Left, VerticalAlign::Bottom}},
    {"Bottom", "LowerCenter", {HorizontalAlign::Center, VerticalAlign::Bottom}},
    {"BottomRight", "LowerRight", {HorizontalAlign::Right, VerticalAlign::Bottom}},
};
}  // namespace

// Matches are exact, including case; either spelling gives the same value.
std::optional<TextAlignment> TextAlignment::parse(std::string_view name) {
    for (const auto& a : kAlignNames)
        if (name == a.shortName || name == a.longName) return a.value;
    return std::nullopt;
}

// Gives the short spelling, so "MiddleLeft" is written back as "Left".
std::string TextAlignment::name() const {
    for (const auto& a : kAlignNames)
        if (a.value == *this) return a.shortName;
    return "Center";
}

}  // namespace sl::ui
