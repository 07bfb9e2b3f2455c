// A simulated body: projectiles, rag-doll pieces, guards (kinematic while
// alive), breakable props.
//
// Its solid colliders are those on its own object and on descendants that have
// no Rigidbody of their own. A dynamic body is moved by the world and writes its
// world position and rotation back to its transform after every physics step;
// moving the transform from code teleports it. A kinematic body ignores forces
// and gravity and follows its transform (synced before each step); it still
// pushes dynamic bodies and reports trigger contacts.
//
// Units: mass in kg, velocities in units/s, forces in N. Impulses and forces
// are taken in at the next physics step: an impulse changes the velocity by
// impulse / mass, a force acts for that one step (force * dt / mass). Setting
// the velocity is immediate and is what velocity() reads back.
// Game code changes the flags as plain fields; the world applies them before
// its next step. Disabling or destroying the body leaves its colliders static
// from the next step on (trigger pairs that end through that exit at that step).
#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace sl {

namespace detail {
struct BodyProxy;
}

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

class Rigidbody : public Component {
    SL_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second (0: none)
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    // Off: the body and its colliders take part in no contacts (still falls, still found by queries).
    bool detectCollisions = true;
    bool freezeRotation = false;
    int interpolation = 0;  // accepted for authored data; the world steps without interpolating

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians/s
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addImpulse(const Vec3& impulse) { addForce(impulse, ForceMode::Impulse); }
    // Sets position/rotation of both the transform and the body now.
    void movePosition(const Vec3& p);

    void onEnable() override;
    void onDisable() override;

    // Engine use: the physics world's state for this component.
    std::unique_ptr<detail::BodyProxy> proxy_;
};

}  // namespace sl
