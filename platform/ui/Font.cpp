#include "platform/ui/Font.h"

#include "platform/storage/Files.h"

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
    bool tried = false;
};

FaceSlot& slotOf(FontFace face) {
    static FaceSlot slots[2] = {{Font::kDefaultRegular, nullptr, false}, {Font::kDefaultBold, nullptr, false}};
    return slots[face == FontFace::Bold ? 1 : 0];
}

// Glyph bitmaps are made at whole pixel sizes so nearby sizes share them.
int rasterSize(float pixelSize) { return std::max(1, int(std::lround(pixelSize))); }
}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

Font* Font::get(FontFace face) {
    FaceSlot& s = slotOf(face);
    if (!s.tried) {
        s.tried = true;
        s.font = load(s.path);
    }
    return s.font.get();
}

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
    return metricsCache_.emplace(cp, c).first->second;
}

bool Font::hasGlyph(char32_t cp) const { return cached(cp).glyphIndex != 0; }

float Font::advance(char32_t cp, float pixelSize) const {
    return float(cached(cp).advanceUnits) * pixelSize / impl_->unitsPerEm;
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, cached(left).glyphIndex, cached(right).glyphIndex);
    return float(k) * pixelSize / impl_->unitsPerEm;
}

FontMetrics Font::metrics(float pixelSize) const {
    const float s = pixelSize / impl_->unitsPerEm;
    return {float(impl_->ascent) * s, float(-impl_->descent) * s, float(impl_->lineGap) * s};
}

GlyphQuad Font::glyph(char32_t cp, float pixelSize) {
    GlyphAtlas& a = atlas();
    if (atlasGeneration_ != a.generation()) {
        glyphs_.clear();
        atlasGeneration_ = a.generation();
    }
    const int size = rasterSize(pixelSize);
    const unsigned long long key = (static_cast<unsigned long long>(cp) << 16) | unsigned(size & 0xFFFF);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        GlyphQuad q;
        const int index = cached(cp).glyphIndex;
        const float scale = float(size) / impl_->unitsPerEm;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            auto slot = a.reserve(w, h);
            if (!slot) {
                log::warning("glyph atlas is full; starting it afresh");
                a.clear();
                glyphs_.clear();
                atlasGeneration_ = a.generation();
                slot = a.reserve(w, h);
            }
            if (slot) {
                std::vector<unsigned char> bitmap(size_t(w) * size_t(h));
                stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, index);
                a.write(*slot, bitmap.data(), w);
                q.slot = *slot;
                // stb's box is y-down from the baseline; the overlay is y-up.
                q.offset = Vec2(float(x0), float(-y1));
                q.size = Vec2(float(w), float(h));
            }
        }
        it = glyphs_.emplace(key, q).first;
    }
    GlyphQuad q = it->second;
    const float k = pixelSize / float(size);
    q.offset *= k;
    q.size *= k;
    return q;
}

}  // namespace sl::ui
