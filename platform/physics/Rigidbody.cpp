/*
 * Keeps what game code asks of a body in its proxy, which the physics world shares. The velocity
 * setters store a value with a flag, and the getters give that stored value first, so a velocity
 * set before a Bullet body exists still reads back. Forces only add up in the proxy, by mode.
 * Enabling and disabling enter the component in its scene's world and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

SL_REGISTER(Rigidbody) {
    c.field("mass", &Rigidbody::mass);
    c.field("drag", &Rigidbody::drag);
    c.field("angularDrag", &Rigidbody::angularDrag);
    c.field("isKinematic", &Rigidbody::isKinematic);
    c.field("useGravity", &Rigidbody::useGravity);
    c.field("detectCollisions", &Rigidbody::detectCollisions);
    c.field("freezeRotation", &Rigidbody::freezeRotation);
    c.field("interpolation", &Rigidbody::interpolation);
    // A property, since the value lives in the proxy. A failed load returns before the setter,
    // leaving the velocity as it was.
    c.property(
        "velocity", "vec3", [](const Rigidbody& b) { return FieldCodec<Vec3>::save(b.velocity()); },
        [](Rigidbody& b, const Json& j, std::string& err) {
            Vec3 v;
            if (!FieldCodec<Vec3>::load(v, j, RefContext{}, err)) return false;
            b.setVelocity(v);
            return true;
        });
}

Rigidbody::Rigidbody() : proxy_(std::make_unique<detail::BodyProxy>()) {}
// Defined here because destroying the unique_ptr needs the complete BodyProxy, which the header
// only declares.
Rigidbody::~Rigidbody() = default;

Vec3 Rigidbody::velocity() const {
    const auto& p = *proxy_;
    if (p.hasVelocity) return p.velocity;
    if (!p.body || p.kinematic) return Vec3(0.0f);
    return detail::toVec(p.body->getLinearVelocity());
}

void Rigidbody::setVelocity(const Vec3& v) {
    proxy_->hasVelocity = true;
    proxy_->velocity = v;
    // Drops velocity changes queued earlier, so the new value stands alone; queued forces and
    // impulses stay.
    proxy_->velocityChange = Vec3(0.0f);
    if (proxy_->body && !proxy_->kinematic && !isKinematic) proxy_->body->setLinearVelocity(detail::toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    const auto& p = *proxy_;
    if (p.hasAngular) return p.angular;
    if (!p.body || p.kinematic) return Vec3(0.0f);
    return detail::toVec(p.body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    proxy_->hasAngular = true;
    proxy_->angular = w;
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    auto& p = *proxy_;
    switch (mode) {
        case ForceMode::Force: p.force += f; break;
        // Scaled by mass so that the later division cancels it: mass 4 and acceleration 3 add
        // force 12.
        case ForceMode::Acceleration: p.force += f * std::max(mass, 1e-4f); break;
        case ForceMode::Impulse: p.impulse += f; break;
        case ForceMode::VelocityChange: p.velocityChange += f; break;
    }
}

void Rigidbody::movePosition(const Vec3& pos) { transform().setPosition(pos); }

void Rigidbody::onEnable() { PhysicsWorld::of(gameObject().scene()).addBody(*this); }
void Rigidbody::onDisable() { PhysicsWorld::of(gameObject().scene()).removeBody(*this); }

}  // namespace sl
