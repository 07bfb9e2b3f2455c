/*
 * Turns the authored radius and centre into a Bullet sphere, and into the key that stands for
 * those values.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace sl {

SL_REGISTER(SphereCollider) {
    c.inherit<Collider>();
    c.field("radius", &SphereCollider::radius);
    c.field("center", &SphereCollider::center);
}

Collider::ShapeKey SphereCollider::shapeKey() const { return {{radius, center.x, center.y, center.z}}; }

Collider::BuiltShape SphereCollider::buildShape(const Vec3& s) const {
    const Vec3 a = glm::abs(s);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
    // giving an empty sphere.
    const float r = std::max(1e-4f, std::abs(radius) * std::max({a.x, a.y, a.z}));
    return {std::make_unique<btSphereShape>(r), nullptr, nullptr};
}

}  // namespace sl
