// Breaking a UTF-8 string into lines and placing its glyphs.
//
// Used by the text widgets to draw and by game or layout code to measure.
// Units are pixels: `pixelSize` is the font size in pixels per em (a widget's
// fontSize times its canvas scale). "\n" always starts a new line; with a
// wrap width above 0 a line also breaks at the last space that keeps it
// inside the width, and a single word wider than the width breaks between
// letters. Spaces at a wrapped line end take no width. Height is the number
// of lines times the line height (times lineSpacing); an empty string
// measures (0, 0).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Font.h"

namespace sl::ui {

struct TextStyle {
    float pixelSize = 36;
    FontFace face = FontFace::Regular;
    float lineSpacing = 1;  // multiplies the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    float x = 0;  // pen position from the line's left end, pixels
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    Vec2 size{0};          // width of the widest line, total height
    float lineHeight = 0;  // distance between baselines
    float ascent = 0;      // first baseline below the top
    bool brokeInsideWord = false;  // a word wider than the wrap width was split between letters
};

// Texts never go smaller than this share of their authored size to fit.
inline constexpr float kSmallestFitScale = 0.4f;

// Nothing is laid out (empty result) when the face's font cannot be loaded.
TextLayout layoutText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);
Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);
// Lays the text out for a box of `box` pixels, shrinking `style.pixelSize`
// step by step (down to kSmallestFitScale of it) while a word would have to
// break between letters or the lines overflow the box; `style` keeps the
// size used. Only when even the smallest size leaves a word too wide does it
// break inside that word.
TextLayout layoutToFit(std::string_view utf8, TextStyle& style, Vec2 box, bool wrap);

}  // namespace sl::ui

namespace sl::ui {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Where a text block sits in its rectangle. Named in templates as "TopLeft",
// "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
// "BottomRight" (the longer "UpperLeft" ... "MiddleCenter" ... "LowerRight"
// are read too).
struct TextAlignment {
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool operator==(const TextAlignment&) const = default;

    static std::optional<TextAlignment> parse(std::string_view name);
    std::string name() const;
};

}  // namespace sl::ui
