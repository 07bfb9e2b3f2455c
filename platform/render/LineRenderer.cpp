/*
 * Holds a line's points and turns them into a triangle strip facing the eye. worldPoints brings
 * the points into world space, the space in which buildRibbon expects both them and the eye.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/render/Mesh.h"

namespace sl {

SL_REGISTER(LineRenderer) {
    c.field("points", &LineRenderer::points);
    c.field("width", &LineRenderer::width);
    c.field("color", &LineRenderer::color);
    c.field("useWorldSpace", &LineRenderer::useWorldSpace);
    c.op("setPositionCount", &LineRenderer::setPositionCount, {{"count", 0, LineRenderer::kMaxPoints}});
}

// Growing adds points at zero and shrinking drops them from the end; the points that remain keep
// their values.
void LineRenderer::setPositionCount(int count) { points.resize(size_t(std::clamp(count, 0, kMaxPoints)), Vec3(0)); }

void LineRenderer::setPosition(int index, const Vec3& position) {
    if (index >= 0 && index < int(points.size())) points[size_t(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < int(points.size()) ? points[size_t(index)] : Vec3(0);
}

void LineRenderer::worldPoints(std::vector<Vec3>& out) const {
    out.clear();
    for (const Vec3& p : points) out.push_back(useWorldSpace ? p : transform().transformPoint(p));
}

void buildRibbon(const std::vector<Vec3>& pts, float width, Color color, const Vec3& eye, Mesh& out) {
    out.clear();
    const size_t n = pts.size();
    if (n < 2) return;
    float half = width * 0.5f;
    Vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        // Direction along the line at this point: the average of the segments
        // meeting here, so joints stay closed.
        Vec3 along = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        Vec3 side = glm::cross(along, eye - pts[i]);
        // The cross product vanishes where points coincide or the line runs straight at the eye;
        // reusing the previous side avoids normalising zero and keeps the ribbon from twisting
        // there.
        side = math::isZero(side) ? lastSide : glm::normalize(side);
        lastSide = side;
        out.vertices.push_back(pts[i] - side * half);
        out.vertices.push_back(pts[i] + side * half);
        out.colors.push_back(color);
        out.colors.push_back(color);
        // Runs by point number, not by length: three points get 0, 0.5 and 1 however they are
        // spaced.
        out.uvs.push_back({0, float(i) / float(n - 1)});
        out.uvs.push_back({1, float(i) / float(n - 1)});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices 2i and 2i + 1, so segment 1 gives triangles 2, 3, 5 and 2, 5, 4.
        std::uint32_t a = 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    out.markChanged();
}

}  // namespace sl
