#include "platform/render/Picture.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
// Colour maps and textures are PNG files; the other decoders only widen what
// a hostile file can reach.
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

namespace {
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Whether every chunk of a PNG lies within the file. The decoder sizes its
// buffer for the compressed data from the chunks' own length fields before it
// reads them, so a few bytes claiming a chunk of a gigabyte would be allocated
// as such; a whole file never claims more than it holds. A file that stops
// inside a chunk's length, type and checksum is damaged too: the decoder would
// still read the length it finds there.
bool pngChunksFit(const unsigned char* p, size_t n) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 8 || !std::equal(kSignature, kSignature + 8, p)) return true;  // not a PNG: the decoder refuses it
    size_t at = 8;
    while (n - at >= 12) {
        const size_t length = size_t(p[at]) << 24 | size_t(p[at + 1]) << 16 | size_t(p[at + 2]) << 8 | p[at + 3];
        if (length > n - at - 12) return false;
        const bool end = std::equal(p + at + 4, p + at + 8, "IEND");
        at += 12 + length;
        if (end) return true;
    }
    // Without an end chunk the decoder refuses the file once it runs out, so
    // only a cut-off chunk is reported here.
    return at == n;
}
}  // namespace

Picture::Picture(int width, int height, Color fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
    rgba_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = toByte(fill.r);
        rgba_[i + 1] = toByte(fill.g);
        rgba_[i + 2] = toByte(fill.b);
        rgba_[i + 3] = toByte(fill.a);
    }
}

Color Picture::getPixel(int x, int y) const {
    if (empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &rgba_[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Picture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &rgba_[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Picture Picture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    Picture img;
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return img;
    img.width_ = width;
    img.height_ = height;
    img.rgba_ = std::move(rgba);
    return img;
}

std::optional<Picture> Picture::fromFile(const std::string& absolutePath, std::string& error) {
    // Through the one file reader: regular files only, within its size cap.
    auto bytes = files::readWhole(absolutePath, &error);
    if (!bytes) return std::nullopt;
    const auto* start = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int length = int(bytes->size());
    if (!pngChunksFit(start, bytes->size())) {
        error = absolutePath + ": damaged picture (a chunk runs past the end of the file)";
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // The header is checked first: a few bytes can claim a picture of
    // gigabytes, which would be allocated before a single pixel is read.
    if (stbi_info_from_memory(start, length, &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
        error = absolutePath + ": picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(start, length, &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = absolutePath + ": cannot read picture (" + (why ? why : "unknown reason") + ")";
        return std::nullopt;
    }
    Picture img;
    img.width_ = w;
    img.height_ = h;
    img.rgba_.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Picture> Picture::fromAsset(const std::string& relativePath) {
    auto file = Assets::path(relativePath);
    if (!file) {
        log::error("picture '" + relativePath + "' lies outside the asset folder");
        return std::nullopt;
    }
    std::string error;
    auto img = fromFile(file->string(), error);
    if (!img) log::error(error);
    return img;
}

std::shared_ptr<Texture2D> Picture::toTexture(bool linearFilter) const {
    auto t = std::make_shared<Texture2D>();
    t->width = width_;
    t->height = height_;
    t->rgba = rgba_;
    t->linearFilter = linearFilter;
    return t;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace sl
