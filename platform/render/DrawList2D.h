// Screen-space 2D drawing handed from the interface layer to the renderer.
//
// The interface layer fills one DrawList2D per frame (pixels, origin at the
// bottom-left, y up); the renderer draws it over the 3D view with alpha
// blending, command by command, in order. Textures are CPU images the renderer
// uploads on first use and again whenever `version` changes.
//
// A clip rectangle, while set, cuts everything added afterwards to it on the
// CPU (quads keep their texture mapping), so scrolled lists stay inside their
// frame whatever the renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class Scene;

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, first row at the top
    std::uint64_t version = 1;
    bool linearFilter = true;
};

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct DrawCommand2D {
    const Texture2D* texture = nullptr;  // nullptr: plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList2D {
public:
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        clipping_ = false;
    }
    // Later additions are cut to the rectangle from `min` to `max` (pixels).
    void setClip(Vec2 min, Vec2 max) {
        clipMin_ = min;
        clipMax_ = max;
        clipping_ = true;
    }
    void clearClip() { clipping_ = false; }
    // Axis-aligned quad from `min` to `max` (pixels) with texture coordinates.
    void addQuad(Vec2 min, Vec2 max, Color color, const Texture2D* texture = nullptr, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1});
    // Any convex polygon, fanned from its first point (plain colour). Under a
    // clip, polygons of more than kMaxClippedPoints points are left out.
    void addConvex(const Vec2* points, int count, Color color);
    static constexpr int kMaxClippedPoints = 60;

private:
    void addQuadUnclipped(Vec2 min, Vec2 max, Color color, const Texture2D* texture, Vec2 uvMin, Vec2 uvMax);
    void addConvexUnclipped(const Vec2* points, int count, Color color);

    bool clipping_ = false;
    Vec2 clipMin_{0}, clipMax_{0};
};

// The interface layer registers the function that fills the overlay each frame.
using OverlayBuilder = std::function<void(Scene&, DrawList2D&)>;
void setOverlayBuilder(OverlayBuilder builder);
const OverlayBuilder& overlayBuilder();

}  // namespace sl
