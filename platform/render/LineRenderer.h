// A polyline drawn as a flat ribbon that always faces the camera (the bomb
// arc preview, aim guides).
//
// `points` are world positions (or local to the object when `useWorldSpace`
// is off); `width` is the ribbon's full width in world units. The ribbon is
// unlit and takes `color`, translucent when its alpha is below 1. Game code
// sizes it with setPositionCount and writes points with setPosition; both keep
// the list's storage, so rewriting it every frame does not allocate.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {

class LineRenderer : public Component {
    SL_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;

    // The most points a line holds (the bomb arc uses 12): a larger count is
    // held to it.
    static constexpr int kMaxPoints = 4096;

    int positionCount() const { return int(points.size()); }
    void setPositionCount(int count);
    // Ignored for an index outside [0, positionCount).
    void setPosition(int index, const Vec3& position);
    Vec3 getPosition(int index) const;
    // The points in world space.
    void worldPoints(std::vector<Vec3>& out) const;
};

// Builds the camera-facing ribbon of a line into `out` (positions and colours,
// two vertices per point), clearing it first. Used by the renderer; exposed
// for tests. Lines with fewer than two points give an empty mesh.
class Mesh;
void buildRibbon(const std::vector<Vec3>& worldPoints, float width, Color color, const Vec3& cameraPosition,
                 Mesh& out);

}  // namespace sl
