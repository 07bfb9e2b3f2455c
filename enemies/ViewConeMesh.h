// The fan mesh of an enemy's view cone, shared by the guards' and the special
// enemies' cones: rays across the opening angle, an edge search between two
// neighbouring rays that disagree, the cut-away push along the cone's forward
// axis and the triangle fan.
//
// The two cones differ only in when an edge is searched and how the points
// become vertices and triangles; ViewConeShape holds those differences.
// Every buffer (the point list, the mesh's arrays) is kept between builds, so
// a cone rebuilt on every physics tick allocates nothing once it has grown.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace sl {
class Mesh;
class Transform;
}  // namespace sl

namespace game {

// One cone ray.
struct ViewCastInfo {
    bool hit = false;     // an obstacle was hit
    sl::Vec3 point{0};    // the hit point, or the ray's end at full range
    float dst = 0;        // hit distance, or the full range
    float angle = 0;      // world yaw of the ray, degrees
};

// What an edge search found; a point never found stays the zero vector.
struct EdgeInfo {
    sl::Vec3 pointA{0};  // last point on the near side of the edge
    sl::Vec3 pointB{0};  // last point on the far side
};

// Casts one cone ray along a world yaw; the cone component owning the mesh.
class ViewCaster {
public:
    virtual ViewCastInfo ViewCast(float globalAngle) = 0;

protected:
    ~ViewCaster() = default;
};

struct ViewConeShape {
    enum class EdgeRule {
        EarlyRays,       // search at rays 1 … 149
        EveryTwentieth,  // search only at rays 20, 40, … (so never on a 10-ray cone)
    };
    enum class FanRule {
        // Apex and every point; triangles (0, k+1, k+2) for k = 0 … N-4, so
        // the last two slices stay open.
        AllButLastTwo,
        // Apex and every point but the last; (N-2) triangle slots of which only
        // the even ones are filled, the odd ones left (0, 0, 0): the cone shows
        // as separate rays.
        AlternateSlices,
    };
    EdgeRule edges = EdgeRule::EarlyRays;
    FanRule fan = FanRule::AllButLastTwo;
};

struct ViewConeParams {
    float viewAngle = 75;       // full opening, degrees
    float meshResolution = 0.1f;  // rays per degree
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0;
    float maskCutawayDst = 0.2f;
    float yaw = 0;  // the cone's own world yaw, degrees
};

class ViewConeMesh {
public:
    // Number of slices: viewAngle × meshResolution rounded half to even (7.5 gives 8).
    static int Steps(float viewAngle, float meshResolution);

    // Bisects between two rays that disagree, always comparing with the first.
    static EdgeInfo FindEdge(ViewCaster& caster, const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                             int edgeResolveIterations, float edgeDstThreshold);

    // Casts the rays and refills `mesh` in `frame`'s local space.
    void Build(ViewCaster& caster, const ViewConeParams& params, const ViewConeShape& shape,
               const sl::Transform& frame, sl::Mesh& mesh);

    // The view points of the last build, in world space.
    const std::vector<sl::Vec3>& points() const { return points_; }

private:
    std::vector<sl::Vec3> points_;
};

}  // namespace game
