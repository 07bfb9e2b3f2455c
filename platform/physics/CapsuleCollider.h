// A capsule of `radius` and total `height` (caps included) around `center`,
// its long axis along the object's local x, y or z (`direction` 0, 1, 2).
// A height below twice the radius gives a sphere. Used for characters' bodies.
#pragma once

#include "platform/physics/Collider.h"

namespace sl {

class CapsuleCollider : public Collider {
    SL_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f};
    int direction = 1;

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    Vec3 localCenter() const override { return center; }
};

}  // namespace sl
