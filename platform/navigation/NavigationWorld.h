// Navigation of one scene: its navigation mesh and the DetourCrowd that moves
// its agents.
//
// The level loader builds the mesh once when a level template is instantiated
// (build(levelRoot)); nothing rebuilds it during play. If agents need a mesh
// before anyone built one, the world builds it once from every navigation
// source of the scene. Each frame, before the frame ticks, enabled agents are
// moved by the frame's scaled time (nothing moves at time scale 0).
// Created with every Scene, like the physics world.
#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/scene/SceneService.h"

class dtCrowd;

namespace sl {

class Scene;
class GameObject;
class NavMeshAgent;

class NavigationWorld : public SceneService {
public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld() override;

    static NavigationWorld& of(Scene& scene);
    static NavigationWorld* current();

    // Builds the mesh from the NavMeshSource objects under root; false (reported) when none walkable.
    bool build(GameObject& root, const NavMeshBuildSettings& settings = {});
    // Uses an already built mesh (tools, tests).
    void setNavMesh(std::unique_ptr<NavMesh> mesh);
    // The mesh, building it from the whole scene the first time if nobody did.
    const NavMesh* navMesh();
    const NavMeshBuildSettings& settings() const { return settings_; }
    int agentCount() const;  // agents holding a crowd slot

    void beforeFrameTicks(float dt) override;

    // ---- engine use: called by NavMeshAgent ----
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    bool requestDestination(NavMeshAgent& a);
    bool warpAgent(NavMeshAgent& a, const Vec3& position);
    float remainingDistance(const NavMeshAgent& a) const;
    Vec3 agentVelocity(const NavMeshAgent& a) const;
    void stopAgent(NavMeshAgent& a);

private:
    bool place(NavMeshAgent& a, const Vec3& at);
    void applyParams(NavMeshAgent& a, bool force);
    void finishMove(NavMeshAgent& a, float dt);
    void resetCrowd();

    Scene& scene_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    bool autoBuildTried_ = false;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in enable order
};

}  // namespace sl
