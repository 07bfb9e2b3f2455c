#include "platform/render/DrawList2D.h"

namespace sl {

namespace {
void append(DrawList2D& list, const Texture2D* texture, std::uint32_t count) {
    if (!list.commands.empty() && list.commands.back().texture == texture) {
        list.commands.back().indexCount += count;
        return;
    }
    list.commands.push_back({texture, std::uint32_t(list.indices.size() - count), count});
}
}  // namespace

void DrawList2D::addQuad(Vec2 min, Vec2 max, Color color, const Texture2D* texture, Vec2 uvMin, Vec2 uvMax) {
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
    if (count < 3) return;
    auto base = std::uint32_t(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back({points[i], {0, 0}, color});
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + std::uint32_t(i));
        indices.push_back(base + std::uint32_t(i + 1));
    }
    append(*this, nullptr, std::uint32_t(3 * (count - 2)));
}

namespace {
OverlayBuilder& builderRef() {
    static OverlayBuilder b;
    return b;
}
}  // namespace

void setOverlayBuilder(OverlayBuilder builder) { builderRef() = std::move(builder); }
const OverlayBuilder& overlayBuilder() { return builderRef(); }

}  // namespace sl
