// Pictures on the CPU: colour maps the level builder reads pixel by pixel,
// material textures, and the PNG writer behind screenshots.
//
// Pixel (x, y) counts columns from the left and rows from the BOTTOM of the
// picture (row 0 is the bottom row), which is how colour maps lay cells out
// on the ground. Channels come back as floats k / 255, so a pixel authored as
// (255, 0, 255, 255) compares exactly equal to Color{1, 0, 1, 1}.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"

namespace sl {

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Out-of-range coordinates are clamped to the nearest edge pixel; an empty
    // image reads transparent black.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // RGBA8, rows from the top (the PNG and GL texture order).
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    // Takes RGBA8 pixels, rows from the top; an empty image when the size does not match.
    static Picture fromPixels(int width, int height, std::vector<std::uint8_t> rgbaTopFirst);
    // Decodes a PNG into RGBA8. nullopt with
    // `error` naming the file when it is missing or not a picture.
    // PNG only, at most kMaxSide pixels each way (reported otherwise).
    static constexpr int kMaxSide = 4096;
    static std::optional<Picture> fromFile(const std::string& absolutePath, std::string& error);
    // Same, for a path relative to the asset folder ("maps/level7.png").
    // Logs the error.
    static std::optional<Picture> fromAsset(const std::string& relativePath);

    // Texture for the renderer (shared so materials and the overlay can hold it).
    std::shared_ptr<Texture2D> toTexture(bool linearFilter = true) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Writes RGBA8 pixels (rows from the top) as a PNG; false when it could not.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace sl
