/*
 * Fits a directional light's orthographic shadow projection to the part of a camera's view that
 * lies within a height range. The view's eight corners, as viewCorners orders them, are cut to
 * that range, turned into light space and boxed. Extent and centre are then rounded in steps, so
 * the projection does not slide by fractions of a texel as the camera moves.
 */
#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"

namespace sl {

namespace {

// The view volume's twelve edges as corner pairs (order of viewCorners).
constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                               {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Doubles from lo, so the result is a power of two only if lo and hi are: 600 texels between 512
// and 2048 give 1024. Above hi the map stays at hi and gets coarser.
int powerOfTwoAtLeast(float texels, int lo, int hi) {
    int n = std::max(1, lo);
    while (n < hi && float(n) < texels) n *= 2;
    return std::min(n, hi);
}

}  // namespace

// Corner index is 4 for far, plus 2 for top, plus 1 for right; kEdges relies on this order.
std::array<Vec3, 8> viewCorners(const Camera& camera, float aspect, float distance) {
    const Transform& t = camera.transform();
    const Vec3 eye = camera.eyePosition(), fwd = t.forward(), right = t.right(), up = t.up();
    const Vec2 shift = camera.lensShift;  // the screen's edges sit at -1 - shift and 1 - shift
    const float nearD = std::max(camera.nearClip, 1e-3f);
    const float farD = std::max(nearD + 0.1f, std::min(camera.farClip, distance));
    std::array<Vec3, 8> corners;
    int k = 0;
    for (float d : {nearD, farD}) {
        // Half the height at depth d: a 90 degree field of view at d = 10 gives 10.
        const float h = camera.orthographic
                            ? camera.orthographicSize
                            : d * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        const float w = h * aspect;
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) corners[size_t(k++)] = eye + fwd * d + right * ((sx - shift.x) * w) + up * ((sy - shift.y) * h);
    }
    return corners;
}

ShadowFit fitShadow(const std::array<Vec3, 8>& corners, const Vec3& direction, float low, float high,
                    const ShadowDensity& density) {
    ShadowFit fit;
    if (!(low <= high)) return fit;
    // The cut volume's corners: the view's corners inside the height range and
    // the points where its edges cross the range's two planes.
    std::array<Vec3, 8 + 24> points;
    size_t n = 0;
    for (const Vec3& c : corners)
        if (c.y >= low && c.y <= high) points[n++] = c;
    for (const auto& e : kEdges) {
        const Vec3 a = corners[size_t(e[0])], b = corners[size_t(e[1])];
        // The strict sign test skips edges parallel to the plane, which would divide by zero, and
        // ends lying on it, already gathered above.
        for (float h : {low, high})
            if ((a.y - h) * (b.y - h) < 0.0f) points[n++] = a + (b - a) * ((h - a.y) / (b.y - a.y));
    }
    if (n == 0) return fit;

    const Vec3 dir = math::isZero(direction) ? Vec3(0, -1, 0) : glm::normalize(direction);
    // lookAt needs an up vector that is not parallel to the direction.
    const Vec3 hint = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(Vec3(0), dir, hint);  // turns with the sun only
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = Vec3(view * Vec4(points[i], 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    // The extra 0.5 leaves room for the centre's rounding below.
    fit.extent = std::max(kExtentStep, std::ceil((side + 0.5f) / kExtentStep) * kExtentStep);
    fit.size = powerOfTwoAtLeast(fit.extent * density.texelsPerUnit, density.minSize, density.maxSize);
    const float texel = fit.extent / float(fit.size);
    // With texels of 0.05, a centre of 1.23 becomes 1.25.
    const float cx = std::round((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::round((lo.y + hi.y) * 0.5f / texel) * texel;
    const float half = fit.extent * 0.5f;
    // The view looks along -z: towards the sun is larger z.
    const Mat4 proj = glm::ortho(cx - half, cx + half, cy - half, cy + half, -(hi.z + kCastersBehind), -lo.z + 0.5f);
    fit.viewProj = proj * view;
    fit.any = true;
    return fit;
}

}  // namespace sl
