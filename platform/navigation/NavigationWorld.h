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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/scene/Ref.h"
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

    // A level holds at most this many navigation agents (guards, followers;
    // the crowd held 128 before it followed the level, so no level that ran is refused):
    // the crowd's cost grows with the square of its agents, and a level beyond
    // it would run far slower than real time. The crowd itself is sized to the
    // level's agents (plus room for some spawned later) and grows when needed.
    static constexpr int kMaxLevelAgents = 128;

    // Builds the mesh from the NavMeshSource objects under root; false (reported)
    // when none is walkable, when the geometry is out of bounds or when the level
    // has more than kMaxLevelAgents agents (then refusal() says why).
    // With a bake file (see NavMeshBake.h), a stored bake of the same geometry is
    // loaded instead of building; a missing or stale one is built at load.
    bool build(GameObject& root, const NavMeshBuildSettings& settings = {},
               const std::filesystem::path& bakeFile = {});
    // The agent count check of build() alone (for a level whose build comes
    // later): false with refusal() set when root holds too many agents.
    bool admits(GameObject& root);
    // Builds (as build()) at the start of the next frame, before the agents
    // move: for levels whose pieces are placed and merged on their first frame.
    // A later request replaces an earlier one; a root destroyed by then is skipped.
    void requestBuild(GameObject& root, const NavMeshBuildSettings& settings = {},
                      const std::filesystem::path& bakeFile = {});
    bool buildPending() const { return pendingRoot_.get() != nullptr; }
    // How many times build() ran in this scene (a caller waiting for a requested build).
    int buildCount() const { return buildCount_; }
    // Builds the mesh of root and stores it as a bake (the content tools); false (reported) on failure.
    static bool bake(GameObject& root, const std::filesystem::path& bakeFile, const NavMeshBuildSettings& settings = {});
    // Whether the last build() loaded a stored bake (load-time figures, tests).
    bool lastBuildLoadedBake() const { return lastLoadedBake_; }
    // Why the last build() refused its level (empty when it did not).
    const std::string& refusal() const { return refusal_; }
    int crowdCapacity() const { return capacity_; }
    // Uses an already built mesh (tools, tests).
    void setNavMesh(std::unique_ptr<NavMesh> mesh);
    // The mesh, building it from the whole scene the first time if nobody did.
    const NavMesh* navMesh();
    const NavMeshBuildSettings& settings() const { return settings_; }
    int agentCount() const;  // agents holding a crowd slot

    void beforeFrameTicks(float dt) override;
    // Takes up the destinations set in this frame's physics steps that no frame tick replaced.
    void afterFrameTicks(float dt) override;
    // Seconds the crowd update of the last frame took (benchmarks time the
    // level's own work against it).
    double lastCrowdUpdateSeconds() const { return lastCrowdSeconds_; }

    // ---- engine use: called by NavMeshAgent ----
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    bool requestDestination(NavMeshAgent& a);
    bool warpAgent(NavMeshAgent& a, const Vec3& position);
    float remainingDistance(const NavMeshAgent& a) const;
    Vec3 agentVelocity(const NavMeshAgent& a) const;
    // Drops the agent's path; with `brake` it slows down at its acceleration
    // limit, otherwise it halts at once (arrival, resetPath).
    void stopAgent(NavMeshAgent& a, bool brake = false);

private:
    bool place(NavMeshAgent& a, const Vec3& at);
    void applyParams(NavMeshAgent& a, bool force);
    void finishMove(NavMeshAgent& a, float dt);
    void resetCrowd();
    void sizeCrowdFor(int agents);

    Scene& scene_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    bool autoBuildTried_ = false;
    bool lastLoadedBake_ = false;
    int buildCount_ = 0;
    int levelAgents_ = 0;  // counted by the last admits()
    int capacity_ = 0;
    std::string refusal_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in enable order
    std::vector<NavMeshAgent*> frameAgents_;  // the frame hooks' copy of agents_, reused
    Ref<GameObject> pendingRoot_;
    NavMeshBuildSettings pendingSettings_;
    std::filesystem::path pendingBake_;
    double lastCrowdSeconds_ = 0.0;
};

}  // namespace sl
