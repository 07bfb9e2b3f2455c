/*
 * Casts a spread of rays through the caster and turns their end points into a fan with its apex at
 * the enemy. Build walks the rays in order, calls FindEdge where two neighbours disagree so that
 * the fan follows obstacle corners, then converts the collected world points to the frame's space
 * and writes the triangles. Each Build refills points_, which holds the result until the next one.
 */
#include "enemies/ViewConeMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

namespace game {

int ViewConeMesh::Steps(float viewAngle, float meshResolution) {
    return sl::math::roundToInt(viewAngle * meshResolution);
}

EdgeInfo ViewConeMesh::FindEdge(ViewCaster& caster, const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                                int edgeResolveIterations, float edgeDstThreshold) {
    // Each pass halves the gap between the two rays: 75 degrees in 8 steps leaves 9.375 between
    // neighbours, and 4 passes narrow that to about 0.59.
    float lo = minViewCast.angle;
    float hi = maxViewCast.angle;
    EdgeInfo edge;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float mid = (lo + hi) / 2;
        const ViewCastInfo v = caster.ViewCast(mid);
        // A miss carries the full range as its distance, so two misses agree as well. The
        // reference stays the first ray even after lo has moved, so small differences cannot add
        // up unnoticed along a slanting wall.
        const bool sameSide = v.hit == minViewCast.hit && std::abs(minViewCast.dst - v.dst) <= edgeDstThreshold;
        if (sameSide) {
            lo = mid;
            edge.pointA = v.point;
        } else {
            hi = mid;
            edge.pointB = v.point;
        }
    }
    return edge;
}

namespace {

bool searchesEdgeAt(ViewConeShape::EdgeRule rule, int i) {
    if (rule == ViewConeShape::EdgeRule::EarlyRays) return i >= 1 && i <= 149;
    return i > 0 && i % 20 == 0;
}

}  // namespace

void ViewConeMesh::Build(ViewCaster& caster, const ViewConeParams& params, const ViewConeShape& shape,
                         const sl::Transform& frame, sl::Mesh& mesh) {
    const int steps = Steps(params.viewAngle, params.meshResolution);
    const float stepAngle = params.viewAngle / float(steps);
    // Room for the most points a cone of these steps can have (each step's
    // point and two edge points), made once: rebuilding it every tick then
    // allocates nothing, whatever the cone meets.
    const size_t most = size_t(std::max(steps, 0) + 1) * 3;
    if (points_.capacity() < most) points_.reserve(most);
    points_.clear();
    ViewCastInfo prev;
    for (int i = 0; i <= steps; ++i) {
        // The spread is centred on the cone's yaw: with yaw 0, 75 degrees and 8 steps, ray 0
        // points to -37.5 and ray 8 to 37.5.
        const float yaw = params.yaw - params.viewAngle / 2 + stepAngle * float(i);
        const ViewCastInfo cur = caster.ViewCast(yaw);
        if (searchesEdgeAt(shape.edges, i)) {
            // Two rays that both hit may have struck different obstacles, so a jump in distance
            // counts as an edge too.
            const bool bothHitApart = prev.hit && cur.hit && std::abs(prev.dst - cur.dst) > params.edgeDstThreshold;
            if (prev.hit != cur.hit || bothHitApart) {
                const EdgeInfo e =
                    FindEdge(caster, prev, cur, params.edgeResolveIterations, params.edgeDstThreshold);
                // FindEdge leaves a side it never reached at zero; adding that point would pull
                // the fan towards the world origin.
                if (!sl::math::isZero(e.pointA)) points_.push_back(e.pointA);
                if (!sl::math::isZero(e.pointB)) points_.push_back(e.pointB);
            }
        }
        points_.push_back(cur.point);
        prev = cur;
    }

    // Signed on purpose of the loops below: n - 2 and n - 4 go negative for a very small cone and
    // must then give no triangles.
    const int n = int(points_.size());
    const bool alternate = shape.fan == ViewConeShape::FanRule::AlternateSlices;
    const int drawnPoints = alternate ? n - 1 : n;
    const sl::Vec3 cutaway = sl::math::kForward * params.maskCutawayDst;

    mesh.clear();
    if (mesh.vertices.capacity() < most + 1) {
        mesh.vertices.reserve(most + 1);
        mesh.normals.reserve(most + 1);
        mesh.indices.reserve(most * 3);
    }
    mesh.vertices.push_back(sl::Vec3(0));
    for (int k = 0; k < drawnPoints; ++k) mesh.vertices.push_back(frame.inverseTransformPoint(points_[size_t(k)]) + cutaway);
    if (alternate) {
        for (int k = 0; k < n - 2; ++k) {
            const bool filled = k % 2 == 0;
            mesh.indices.push_back(0);
            mesh.indices.push_back(filled ? std::uint32_t(k + 1) : 0u);
            mesh.indices.push_back(filled ? std::uint32_t(k + 2) : 0u);
        }
    } else {
        for (int k = 0; k <= n - 4; ++k) {
            mesh.indices.push_back(0);
            mesh.indices.push_back(std::uint32_t(k + 1));
            mesh.indices.push_back(std::uint32_t(k + 2));
        }
    }
    mesh.recalculateNormals();
    mesh.markChanged();
}

}  // namespace game
