/*
 * Builds a Bullet capsule from the collider's fields and the object's scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace sl {

SL_REGISTER(CapsuleCollider) {
    c.inherit<Collider>();
    c.field("radius", &CapsuleCollider::radius);
    c.field("height", &CapsuleCollider::height);
    c.field("center", &CapsuleCollider::center);
    c.field("direction", &CapsuleCollider::direction);
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {{radius, height, center.x, center.y, center.z, float(direction)}};
}

Collider::BuiltShape CapsuleCollider::buildShape(const Vec3& s) const {
    const Vec3 a = glm::abs(s);
    const int axis = std::clamp(direction, 0, 2);
    const float along = a[axis];
    // The wider cross scale sets the radius, since a capsule stays round. With radius 0.5, height
    // 2, direction 1 and scale (1, 3, 2), the radius is 1 and the cylinder 2 * 3 - 2 * 1 = 4,
    // because Bullet's capsule height leaves out the caps. Signs of the scale are ignored.
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float r = std::max(1e-4f, std::abs(radius) * across);
    const float cylinder = std::max(0.0f, std::abs(height) * along - 2.0f * r);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else shape = std::make_unique<btCapsuleShape>(r, cylinder);
    return {std::move(shape), nullptr, nullptr};
}

}  // namespace sl
