/*
 * Turns a box's size and its object's scale into a Bullet box shape.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace sl {

SL_REGISTER(BoxCollider) {
    c.inherit<Collider>();
    c.field("size", &BoxCollider::size);
    c.field("center", &BoxCollider::center);
}

Collider::ShapeKey BoxCollider::shapeKey() const { return {{size.x, size.y, size.z, center.x, center.y, center.z}}; }

Collider::BuiltShape BoxCollider::buildShape(const Vec3& s) const {
    // abs() makes a mirrored scale work: size 1 at scale -2 gives half extent 1. A zero edge still
    // gets a tiny thickness.
    const Vec3 half = glm::max(glm::abs(size * s) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The default margin would eat thin boxes (floors, doors) from the inside.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return {std::move(box), nullptr, nullptr};
}

}  // namespace sl
