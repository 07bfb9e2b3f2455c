/*
 * Turns quads and convex polygons into one shared vertex and index list, split into commands by
 * texture. With a clip set, shapes are first cut to it, then take the same unclipped path as the
 * rest. Each unclipped add writes vertices, then indices, then extends or opens a command.
 */
#include "platform/render/DrawList2D.h"

#include "platform/engine/EngineContext.h"

namespace sl {

namespace {
// Call after pushing the indices, because the start is counted back from the end: 18 indices with
// 6 new ones start at 12. Only the last command can grow, as joining an earlier one would change
// the drawing order.
void append(DrawList2D& list, const Texture2D* texture, std::uint32_t count) {
    if (!list.commands.empty() && list.commands.back().texture == texture) {
        list.commands.back().indexCount += count;
        return;
    }
    list.commands.push_back({texture, std::uint32_t(list.indices.size() - count), count});
}
}  // namespace

void DrawList2D::addQuad(Vec2 min, Vec2 max, Color color, const Texture2D* texture, Vec2 uvMin, Vec2 uvMax) {
    if (!clipping_) return addQuadUnclipped(min, max, color, texture, uvMin, uvMax);
    const Vec2 lo = glm::max(min, clipMin_), hi = glm::min(max, clipMax_);
    // Nothing is left inside the clip; touching an edge counts as outside.
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    // Texture coordinates follow the cut linearly; v runs down while y runs up.
    const Vec2 size = max - min;
    auto u = [&](float x) { return size.x > 0 ? uvMin.x + (uvMax.x - uvMin.x) * (x - min.x) / size.x : uvMin.x; };
    // For y from 0 to 10 cut at 4 and v from 0 to 1, the new top gets v = 1 - 4/10 = 0.6, while
    // the bottom keeps 1.
    auto v = [&](float y) { return size.y > 0 ? uvMax.y + (uvMin.y - uvMax.y) * (y - min.y) / size.y : uvMax.y; };
    addQuadUnclipped(lo, hi, color, texture, {u(lo.x), v(hi.y)}, {u(hi.x), v(lo.y)});
}

void DrawList2D::addQuadUnclipped(Vec2 min, Vec2 max, Color color, const Texture2D* texture, Vec2 uvMin, Vec2 uvMax) {
    auto base = std::uint32_t(vertices.size());
    // uv y runs downwards in the texture (first row at the top).
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    append(*this, texture, 6);
}

void DrawList2D::addConvex(const Vec2* points, int count, Color color) {
    if (!clipping_) return addConvexUnclipped(points, count, color);
    if (count < 3 || count > kMaxClippedPoints) return;
    // Sutherland-Hodgman against the four sides; each side adds at most one point.
    Vec2 a[kMaxClippedPoints + 4], b[kMaxClippedPoints + 4];
    int n = count;
    for (int i = 0; i < n; ++i) a[i] = points[i];
    // Sides 0 and 1 are the left and bottom edges, 2 and 3 the right and top. Each pass cuts the
    // previous pass's result.
    for (int side = 0; side < 4 && n >= 3; ++side) {
        const int axis = side % 2;
        const float edge = side < 2 ? clipMin_[axis] : clipMax_[axis];
        auto inside = [&](Vec2 p) { return side < 2 ? p[axis] >= edge : p[axis] <= edge; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec2 p = a[i], q = a[(i + 1) % n];
            if (inside(p)) b[m++] = p;
            // Only an edge with one end inside gets here, so the divisor is not zero. From x = 2
            // to 6 with the side at 4, the factor is 0.5.
            if (inside(p) != inside(q)) b[m++] = p + (q - p) * ((edge - p[axis]) / (q[axis] - p[axis]));
        }
        n = m;
        for (int i = 0; i < n; ++i) a[i] = b[i];
    }
    addConvexUnclipped(a, n, color);
}

void DrawList2D::addConvexUnclipped(const Vec2* points, int count, Color color) {
    if (count < 3) return;
    auto base = std::uint32_t(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back({points[i], {0, 0}, color});
    // Five points give triangles 0-1-2, 0-2-3 and 0-3-4, the 9 indices counted below.
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + std::uint32_t(i));
        indices.push_back(base + std::uint32_t(i + 1));
    }
    append(*this, nullptr, std::uint32_t(3 * (count - 2)));
}

// The builder belongs to the current engine context, and setting another replaces it.
void setOverlayBuilder(OverlayBuilder builder) { EngineContext::current().overlay = std::move(builder); }
const OverlayBuilder& overlayBuilder() { return EngineContext::current().overlay; }

}  // namespace sl
