// A built navigation mesh (one Detour tile) and the queries on it.
//
// Made by NavMeshBuilder, owned by the scene's NavigationWorld; agents, tools
// and the autoplay bot query it through NavMeshQuery. Positions are world
// units, y up. A query point is matched to the mesh within a search box; points
// off the mesh snap to the nearest point on it.
#pragma once

#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/Math.h"

namespace sl {

struct NavMeshHit {
    Vec3 position{0.0f};  // nearest point on the mesh
    float distance = 0.0f;  // from the source point
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    float length() const;
};

class NavMesh {
public:
    // Takes ownership of a Detour mesh.
    explicit NavMesh(dtNavMesh* mesh);
    // A mesh from Detour tile data (a fresh build or a stored bake); nullptr when
    // Detour does not accept the data.
    static std::unique_ptr<NavMesh> fromData(const std::vector<unsigned char>& tileData);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest point within maxDistance (a cube of that half size around source).
    bool samplePosition(const Vec3& source, float maxDistance, NavMeshHit& hit) const;
    // Shortest corridor path; the end snaps to the mesh, an unreachable end gives a
    // Partial path to the nearest reachable point.
    bool calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
    int polygonCount() const;
    // The box around every tile of the mesh; false when it has none.
    bool bounds(Vec3& min, Vec3& max) const;

    // ---- engine use ----
    bool nearest(const Vec3& p, const Vec3& halfExtents, Vec3& out, dtPolyRef& ref) const;
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return filter_; }

private:
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
};

}  // namespace sl
