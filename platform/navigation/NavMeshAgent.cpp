/*
 * Keeps what an agent has been asked to do and leaves the walking to the scene's NavigationWorld.
 * Requests are first recorded in the agent's own flags and then passed to the world, while the
 * queries ask the world only when the agent has a crowd slot.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Time.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Scene.h"

namespace sl {

// The quoted names are independent of the C++ ones, as with SetDestination and setDestination, so
// renaming a member does not change them. The two properties have a getter only, since their
// values are computed on request.
SL_REGISTER(NavMeshAgent) {
    c.field("speed", &NavMeshAgent::speed);
    c.field("acceleration", &NavMeshAgent::acceleration);
    c.field("angularSpeed", &NavMeshAgent::angularSpeed);
    c.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    c.field("radius", &NavMeshAgent::radius);
    c.field("height", &NavMeshAgent::height);
    c.field("updateRotation", &NavMeshAgent::updateRotation);
    c.field("isStopped", &NavMeshAgent::isStopped);
    c.op("SetDestination", &NavMeshAgent::setDestination);
    c.op("Warp", &NavMeshAgent::warp);
    c.op("ResetPath", &NavMeshAgent::resetPath);
    c.property("remainingDistance", "float", [](const NavMeshAgent& a) { return Json(a.remainingDistance()); });
    c.property("velocity", "vec3", [](const NavMeshAgent& a) { return FieldCodec<Vec3>::save(a.velocity()); });
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    // Parks the target without touching destination_, so the current walk goes on. A second
    // contact in the same step overwrites the first. The result here says only that the agent is
    // enabled, not that a mesh was found.
    if (Time::inFixedStep()) {
        contactDestination_ = target;
        fromContact_ = true;
        return isActiveAndEnabled();
    }
    // Drops a parked contact target, which would otherwise be taken up later and override this
    // one.
    fromContact_ = false;
    destination_ = target;
    hasDestination_ = true;
    hasPath_ = true;
    if (!isActiveAndEnabled()) {
        pendingRequest_ = true;
        return false;
    }
    return NavigationWorld::of(gameObject().scene()).requestDestination(*this);
}

float NavMeshAgent::remainingDistance() const {
    // Without a crowd slot the answer is 0, the same as on arrival, so check isOnNavMesh() before
    // reading 0 as arrived.
    return crowdIndex_ < 0 ? 0.0f : NavigationWorld::of(gameObject().scene()).remainingDistance(*this);
}

Vec3 NavMeshAgent::velocity() const {
    return crowdIndex_ < 0 ? Vec3(0.0f) : NavigationWorld::of(gameObject().scene()).agentVelocity(*this);
}

bool NavMeshAgent::warp(const Vec3& position) {
    // A disabled agent is still moved, to the exact position with no snapping to the mesh, even
    // though the result is false.
    if (!isActiveAndEnabled()) {
        transform().setPosition(position);
        return false;
    }
    return NavigationWorld::of(gameObject().scene()).warpAgent(*this, position);
}

void NavMeshAgent::resetPath() {
    // All three flags are cleared before the world is told to stop, so neither a parked nor a
    // pending target remains to set the agent walking again.
    fromContact_ = false;
    hasDestination_ = false;
    pendingRequest_ = false;
    NavigationWorld::of(gameObject().scene()).stopAgent(*this);
}

void NavMeshAgent::onEnable() { NavigationWorld::of(gameObject().scene()).addAgent(*this); }
void NavMeshAgent::onDisable() {
    // Only the parked contact target is dropped here; the regular destination is left for when the
    // agent is enabled again.
    fromContact_ = false;
    NavigationWorld::of(gameObject().scene()).removeAgent(*this);
}

}  // namespace sl
