// A navigation agent: walks its object along the scene's navigation mesh to a
// destination (guards, special enemies, followers).
//
// Moved by the NavigationWorld once per frame, before the frame ticks, so game
// code may turn or re-target it in its own tick afterwards. It accelerates
// toward `speed` (units/s) by `acceleration` (units/s²), turns its object
// toward its motion at `angularSpeed` degrees/s, avoids other agents, and stops
// at the destination (or `stoppingDistance` short of it). A destination off the
// mesh goes to the nearest reachable point; setting the destination to the
// agent's own position stops it. `isStopped` halts it and keeps the
// destination for when it is cleared.
//
// A destination set during a physics step (from a contact callback) waits
// for the frame: agents move before the frame ticks, and a frame tick that
// sets its own destination in the same frame replaces it, so the frame tick's
// choice is what the agent walks to. One that no frame tick replaces is taken
// up after the frame ticks. Until then destination() reads the one in effect.
//
// A disabled agent (or one on an inactive object) does not move and keeps no
// crowd slot. When enabled, an agent placed off the mesh is moved to the
// nearest point on it, with a warning naming the object. Moving the transform
// from code moves the agent there (like warp()).
#pragma once

#include "platform/scene/Component.h"

namespace sl {

class NavigationWorld;

class NavMeshAgent : public Component {
    SL_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;
    bool isStopped = false;

    // False when the agent cannot take one now (disabled, or no mesh); the
    // destination is kept and used once the agent is on a mesh.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    // Length of the path still ahead; 0 when arrived or without a destination.
    float remainingDistance() const;
    Vec3 velocity() const;
    // Moves the agent to the nearest mesh point at `position` at once; keeps the destination.
    bool warp(const Vec3& position);
    void resetPath();
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationWorld;
    int crowdIndex_ = -1;
    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool pendingRequest_ = false;  // destination waiting for a crowd slot or an unpause
    bool fromContact_ = false;     // contactDestination_ set in a physics step, not yet taken up
    Vec3 contactDestination_{0.0f};
    Vec3 lastWritten_{0.0f};
    bool appliedStopped_ = false;
    float appliedParams_[5] = {-1, -1, -1, -1, -1};
};

}  // namespace sl
