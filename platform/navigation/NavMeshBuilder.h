// Builds a navigation mesh with Recast from a level's navigation sources.
//
// Called once per level, when its template is instantiated (NavigationWorld::
// build); never during play. Cost grows with the level's floor area over
// cellSize²: a 60 x 120 floor with 100 wall pieces builds in well under 50 ms
// at the defaults. Agents narrower than agentRadius and lower than agentHeight
// fit everywhere the mesh goes.
#pragma once

#include <memory>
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
    // Gathers the active NavMeshSource objects under root (root included).
    static NavGeometry collect(GameObject& root);
    // nullptr (reported) when the geometry gives no walkable surface.
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
};

}  // namespace sl
