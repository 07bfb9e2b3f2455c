// Screen-space 2D drawing handed from the interface layer to the renderer.
//
// The interface layer fills one DrawList2D per frame (pixels, origin at the
// bottom-left, y up); the renderer draws it over the 3D view with alpha
// blending, command by command, in order. Textures are CPU images the renderer
// uploads on first use and again whenever `version` changes.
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
    }
    // Axis-aligned quad from `min` to `max` (pixels) with texture coordinates.
    void addQuad(Vec2 min, Vec2 max, Color color, const Texture2D* texture = nullptr, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1});
    // Any convex polygon, fanned from its first point (plain colour).
    void addConvex(const Vec2* points, int count, Color color);
};

// The interface layer registers the function that fills the overlay each frame.
using OverlayBuilder = std::function<void(Scene&, DrawList2D&)>;
void setOverlayBuilder(OverlayBuilder builder);
const OverlayBuilder& overlayBuilder();

}  // namespace sl
