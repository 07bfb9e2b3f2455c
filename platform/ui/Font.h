// Interface fonts: DejaVu Sans regular and bold, rasterised with stb_truetype.
//
// Texts, the measuring functions and the painter get a face with Font::get.
// The files are read on first use from the Debian font folder, unless
// setFile() named another file before (a missing or broken file is logged
// once and get() returns nullptr; texts then draw nothing and measure 0).
//
// Sizes are pixels per em, the same meaning as a widget's font size. Glyphs
// are rasterised into the shared GlyphAtlas the first time a code point is
// drawn at a (rounded) pixel size, then reused. Latin-extended (Turkish) and
// Cyrillic are covered by the font; a code point it lacks draws the font's
// missing-glyph box.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/ui/GlyphAtlas.h"

namespace sl::ui {

enum class FontFace { Regular, Bold };

struct FontMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below the baseline, pixels (positive)
    float lineGap = 0;
    float lineHeight() const { return ascent + descent + lineGap; }
};

// Where a glyph's bitmap sits relative to the pen on the baseline (y up) and
// where it is in the atlas (pixels). `size` is zero for blank glyphs (space).
struct GlyphQuad {
    Vec2 offset{0};  // bottom-left corner from the pen position
    Vec2 size{0};
    GlyphAtlas::Slot slot;
};

class Font {
public:
#if defined(__EMSCRIPTEN__)
    // The browser build packs the two files into the page's data.
    static inline const char* kDefaultRegular = "/fonts/DejaVuSans.ttf";
    static inline const char* kDefaultBold = "/fonts/DejaVuSans-Bold.ttf";
#else
    static inline const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static inline const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

    static Font* get(FontFace face);
    // Uses another font file for a face from now on (drops the loaded one).
    static void setFile(FontFace face, const std::string& path);
    static GlyphAtlas& atlas();

    ~Font();

    bool hasGlyph(char32_t codepoint) const;
    float advance(char32_t codepoint, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    FontMetrics metrics(float pixelSize) const;
    // Rasterises on first use; size zero when the atlas is full or the glyph is blank.
    // With `outlinePixels` > 0 (screen pixels at `pixelSize`): the glyph's
    // shape grown by that much on every side, softened over its last pixel,
    // which an outline of that width draws behind the glyph in one quad.
    GlyphQuad glyph(char32_t codepoint, float pixelSize, float outlinePixels = 0.0f);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Font> load(const std::string& path);

    struct Cached {
        int glyphIndex = 0;
        int advanceUnits = 0;
    };
    const Cached& cached(char32_t codepoint) const;

    std::unique_ptr<Impl> impl_;
    mutable std::unordered_map<char32_t, Cached> metricsCache_;
    std::unordered_map<unsigned long long, GlyphQuad> glyphs_;  // (code point, outline, pixel size)
    int atlasGeneration_ = 0;
};

}  // namespace sl::ui
