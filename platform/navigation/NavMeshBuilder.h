// Builds a navigation mesh with Recast from a level's navigation sources.
//
// Called once per level, when its template is instantiated (NavigationWorld::
// build); never during play. Cost grows with the level's floor area over
// cellSize²: a 60 x 120 floor with 100 wall pieces builds in well under 50 ms
// at the defaults. Agents narrower than agentRadius and lower than agentHeight
// fit everywhere the mesh goes.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMesh.h"

namespace sl {

class GameObject;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;     // highest step an agent walks up
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.25f;    // horizontal resolution (half the agent radius erodes exactly)
    float cellHeight = 0.1f;   // vertical resolution
};

// World-space triangles, each with walkable (true) or obstacle (false).
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three vertex indices each
    std::vector<unsigned char> walkable;  // one per triangle

    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walk);
    // A box (centre, half extents, rotation) with faces wound outward.
    void addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, bool walk);
    int triangleCount() const { return int(triangles.size() / 3); }
};

class NavMeshBuilder {
public:
    // Geometry must lie within ±kMaxCoordinate metres of the origin and cover at
    // most kMaxCells grid cells (a 1 km x 1 km floor at the default cell size).
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr double kMaxCells = 16.0e6;
    // Whether the geometry fits those limits (build() reports when it does not).
    static bool inBounds(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // Gathers the active NavMeshSource objects under root (root included).
    static NavGeometry collect(GameObject& root);
    // nullptr (reported) when the geometry gives no walkable surface or is out of bounds.
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // The same mesh as Detour tile data (what a stored bake holds); nullopt (reported) as above.
    static std::optional<std::vector<unsigned char>> buildData(const NavGeometry& geometry,
                                                               const NavMeshBuildSettings& settings);
};

}  // namespace sl
