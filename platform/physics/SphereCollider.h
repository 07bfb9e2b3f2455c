// A sphere of `radius` around `center` (local units; the largest scale axis
// scales the radius). Used for projectiles and pick-up volumes.
#pragma once

#include "platform/physics/Collider.h"

namespace sl {

class SphereCollider : public Collider {
    SL_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    Vec3 center{0.0f};

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    Vec3 localCenter() const override { return center; }
};

}  // namespace sl
