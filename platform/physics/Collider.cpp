/*
 * Registers a collider with its scene's physics world while it is enabled, and works out its body
 * and world centre from the transform hierarchy at each call.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

SL_REGISTER(Collider) { c.field("isTrigger", &Collider::isTrigger); }

Collider::Collider() : proxy_(std::make_unique<detail::ColliderProxy>()) {}
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Rigidbody>()) return b;
    return nullptr;
}

// A mover's offset is scaled but not turned: a centre of (0, 1, 0) at scale 2 sits 2 units up
// however the object is rotated.
Vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    const Vec3 offset = localCenter() * t.lossyScale();
    return t.position() + (isMover() ? offset : t.rotation() * offset);
}

void Collider::awake() {}
void Collider::onEnable() { PhysicsWorld::of(gameObject().scene()).addCollider(*this); }
void Collider::onDisable() { PhysicsWorld::of(gameObject().scene()).removeCollider(*this); }

}  // namespace sl
