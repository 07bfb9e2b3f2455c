/*
 * Packs glyph bitmaps into one texture, left to right on shelves that stack downwards. reserve()
 * hands out a slot and grows the texture when needed, and write() fills only the slot's alpha.
 * After clear() earlier slots are void, which the raised generation tells their holders.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

namespace sl::ui {

namespace {
// Empty border that keeps linear filtering from mixing in neighbouring glyphs.
constexpr int kPad = 1;
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight) : maxHeight_(std::max(maxHeight, height)) {
    texture_.width = width;
    texture_.height = height;
    texture_.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 0; i < texture_.rgba.size(); i += 4) texture_.rgba[i] = texture_.rgba[i + 1] = texture_.rgba[i + 2] = 255;
    texture_.linearFilter = true;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::reserve(int width, int height) {
    const int w = width + 2 * kPad, h = height + 2 * kPad;
    if (w > texture_.width || h > maxHeight_) return std::nullopt;
    // The current shelf is closed for good and the next starts below its tallest glyph. Since w
    // fits the texture width, an empty shelf has room.
    if (shelfX_ + w > texture_.width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h > texture_.height) {
        // From 512 with a limit of 4096 the height goes 1024, 2048, 4096, then reserve() fails.
        if (texture_.height * 2 > maxHeight_) return std::nullopt;
        grow();
    }
    Slot s{shelfX_ + kPad, shelfY_ + kPad, width, height};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return s;
}

void GlyphAtlas::write(const Slot& slot, const std::uint8_t* coverage, int stride) {
    for (int row = 0; row < slot.height; ++row)
        for (int col = 0; col < slot.width; ++col) {
            size_t at = (size_t(slot.y + row) * size_t(texture_.width) + size_t(slot.x + col)) * 4;
            texture_.rgba[at + 3] = coverage[size_t(row) * size_t(stride) + size_t(col)];
        }
    ++texture_.version;
}

void GlyphAtlas::clear() {
    for (size_t i = 3; i < texture_.rgba.size(); i += 4) texture_.rgba[i] = 0;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    ++texture_.version;
}

void GlyphAtlas::grow() {
    // Rows are stored top-down, so new rows go below and old pixels stay put.
    const size_t oldSize = texture_.rgba.size();
    texture_.height *= 2;
    texture_.rgba.resize(oldSize * 2, 0);
    for (size_t i = oldSize; i < texture_.rgba.size(); i += 4)
        texture_.rgba[i] = texture_.rgba[i + 1] = texture_.rgba[i + 2] = 255;
    ++texture_.version;
}

}  // namespace sl::ui
