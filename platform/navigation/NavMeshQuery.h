// Path queries on the current scene's navigation mesh, for tools and the
// autoplay bot (agents do their own). Both answer false when the scene has no mesh.
#pragma once

#include "platform/navigation/NavMesh.h"

namespace sl {

class NavMeshQuery {
public:
    // Nearest point on the mesh within maxDistance of source.
    static bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance);
    // Corner points of the shortest path; see NavMesh::calculatePath.
    static bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
    // The box around the mesh (a planner's grid covers it).
    static bool bounds(Vec3& min, Vec3& max);
};

}  // namespace sl
