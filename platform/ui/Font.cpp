/*
 * Loads font files and turns code points into metrics and atlas quads. get() loads a face on
 * demand; advance(), kerning() and glyph() all go through cached(), which remembers the glyph
 * index and advance for each code point. glyph() rasterises at a whole pixel size, optionally
 * thickens the bitmap for an outline, stores it in the atlas shared by the faces, and scales the
 * quad to the exact size asked. The atlas generation tells each font when its remembered slots are
 * void.
 */
#include "platform/ui/Font.h"

#include "platform/storage/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"

// Static linkage keeps this copy of stb_truetype private to the interface layer.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sl::ui {

// stb_truetype keeps a pointer into data instead of copying it, so the bytes must stay unchanged
// and live as long as info.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1;
};

namespace {
struct FaceSlot {
    std::string path;
    std::unique_ptr<Font> font;
    // Separates a face not loaded yet from one whose load failed, as font is null in both cases.
    bool tried = false;
};

FaceSlot& slotOf(FontFace face) {
    static FaceSlot slots[2] = {{Font::kDefaultRegular, nullptr, false}, {Font::kDefaultBold, nullptr, false}};
    return slots[face == FontFace::Bold ? 1 : 0];
}

// Glyph bitmaps are made at whole pixel sizes so nearby sizes share them.
int rasterSize(float pixelSize) { return std::max(1, int(std::lround(pixelSize))); }

// Outline widths in quarter pixels of the raster size, for the cache key.
constexpr float kOutlineSteps = 4.0f;
// The step count gets eight bits in the glyph key, so outlines stop at 255 / 4 = 63.75 raster
// pixels.
constexpr int kMaxOutlineSteps = 255;

// A coverage bitmap grown by `radius` pixels: each pixel takes the strongest
// glyph pixel within the radius, faded over the last pixel, as if the glyph
// were drawn at every offset up to the radius, and its soft edge built up as
// overlapping copies build it. `pad` pixels are added on every side.
std::vector<unsigned char> grown(const std::vector<unsigned char>& src, int w, int h, float radius, int pad) {
    const int ow = w + 2 * pad, oh = h + 2 * pad;
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx) {
            // With radius 2, a tap at distance 1 weighs 1, at distance 2 it weighs 0.5, and from
            // 2.5 on it weighs 0 and is dropped.
            const float weight = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0.0f) taps.push_back({dx, dy, weight});
        }
    std::vector<unsigned char> out(size_t(ow) * size_t(oh), 0);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                // Output pixel (pad, pad) lies over source pixel (0, 0); taps that fall outside
                // the source count as empty.
                const int sx = x - pad + t.dx, sy = y - pad + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, float(src[size_t(sy) * size_t(w) + size_t(sx)]) * t.weight);
            }
            // Shifted copies drawn over each other build up their soft edges;
            // three layers' worth keeps the outline as dark as those copies made it.
            const float a = best / 255.0f, built = 1.0f - (1.0f - a) * (1.0f - a) * (1.0f - a);
            // A best value of one half builds up to 1 - 0.125 = 0.875 and is stored as 223.
            out[size_t(y) * size_t(ow) + size_t(x)] = static_cast<unsigned char>(std::lround(built * 255.0f));
        }
    return out;
}
}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

Font* Font::get(FontFace face) {
    FaceSlot& s = slotOf(face);
    if (!s.tried) {
        // Set before loading, so a failed file is neither read nor logged again on each call.
        s.tried = true;
        s.font = load(s.path);
    }
    return s.font.get();
}

// The new file is read at the next get(). Resetting destroys the loaded Font, so pointers obtained
// earlier for this face must be fetched again.
void Font::setFile(FontFace face, const std::string& path) {
    FaceSlot& s = slotOf(face);
    s.path = path;
    s.font.reset();
    s.tried = false;
}

GlyphAtlas& Font::atlas() {
    static GlyphAtlas a;
    return a;
}

std::unique_ptr<Font> Font::load(const std::string& path) {
    std::string error;
    auto bytes = files::readWhole(path, &error);
    if (!bytes) {
        log::warning("font " + error + "; interface texts are not drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(bytes->begin(), bytes->end());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        log::warning("font " + path + " is not a TrueType font; interface texts are not drawn");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // The scale for a one-pixel em is the inverse of the em's size in font units: 1/2048 gives
    // 2048.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const Font::Cached& Font::cached(char32_t cp) const {
    auto it = metricsCache_.find(cp);
    if (it != metricsCache_.end()) return it->second;
    Cached c;
    c.glyphIndex = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, c.glyphIndex, &c.advanceUnits, &lsb);
    // References into an unordered_map survive later inserts, so kerning() and others may hold one
    // while another code point is added. Code points the font lacks are cached too, with index 0.
    return metricsCache_.emplace(cp, c).first->second;
}

bool Font::hasGlyph(char32_t cp) const { return cached(cp).glyphIndex != 0; }

float Font::advance(char32_t cp, float pixelSize) const {
    // Uses the unrounded size: 1024 units in a 2048-unit em at 32 pixels advance 16.
    return float(cached(cp).advanceUnits) * pixelSize / impl_->unitsPerEm;
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, cached(left).glyphIndex, cached(right).glyphIndex);
    return float(k) * pixelSize / impl_->unitsPerEm;
}

FontMetrics Font::metrics(float pixelSize) const {
    const float s = pixelSize / impl_->unitsPerEm;
    // stb gives the descent as a negative number below the baseline; it is negated to be positive.
    return {float(impl_->ascent) * s, float(-impl_->descent) * s, float(impl_->lineGap) * s};
}

GlyphQuad Font::glyph(char32_t cp, float pixelSize, float outlinePixels) {
    GlyphAtlas& a = atlas();
    // Another face may have cleared the shared atlas since the last call, which leaves the slots
    // remembered here pointing at other glyphs.
    if (atlasGeneration_ != a.generation()) {
        glyphs_.clear();
        atlasGeneration_ = a.generation();
    }
    const int size = rasterSize(pixelSize);
    // The outline is converted to raster pixels and rounded to quarters: 3 pixels at size 20.4 is
    // 2.94 at raster size 20, so 12 steps and a radius of 3. Very thin outlines round to 0 steps
    // and share the plain glyph's entry.
    const int steps = outlinePixels > 0.0f && pixelSize > 0.0f
                          ? std::clamp(int(std::lround(outlinePixels * float(size) / pixelSize * kOutlineSteps)), 0,
                                       kMaxOutlineSteps)
                          : 0;
    const float radius = float(steps) / kOutlineSteps;  // raster pixels
    // One pixel beyond the radius leaves room for the faded edge.
    const int pad = steps > 0 ? int(std::ceil(radius)) + 1 : 0;
    // Size takes bits 0 to 15, outline steps 16 to 23 and the code point the bits above, so the
    // parts cannot overlap.
    const unsigned long long key = (static_cast<unsigned long long>(cp) << 24) |
                                   (static_cast<unsigned long long>(steps) << 16) | unsigned(size & 0xFFFF);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        GlyphQuad q;
        const int index = cached(cp).glyphIndex;
        const float scale = float(size) / impl_->unitsPerEm;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            const int sw = w + 2 * pad, sh = h + 2 * pad;
            auto slot = a.reserve(sw, sh);
            if (!slot) {
                log::warning("glyph atlas is full; starting it afresh");
                // This font drops its cache and takes the new generation at once; other faces
                // notice at their next glyph() call.
                a.clear();
                glyphs_.clear();
                atlasGeneration_ = a.generation();
                slot = a.reserve(sw, sh);
            }
            // A glyph too large even for an empty atlas still has no slot here; its zero-size quad
            // is cached like a blank one.
            if (slot) {
                std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
                stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, index);
                if (pad > 0) bitmap = grown(bitmap, w, h, radius, pad);
                a.write(*slot, bitmap.data(), sw);
                q.slot = *slot;
                // stb's box is y-down from the baseline; the overlay is y-up.
                q.offset = Vec2(float(x0 - pad), float(-y1 - pad));
                q.size = Vec2(float(sw), float(sh));
            }
        }
        it = glyphs_.emplace(key, q).first;
    }
    GlyphQuad q = it->second;
    // Scales a copy, so the cached quad stays in raster pixels: size 20.4 drawn from raster 20 is
    // enlarged by 1.02.
    const float k = pixelSize / float(size);
    q.offset *= k;
    q.size *= k;
    return q;
}

}  // namespace sl::ui
