// An axis-aligned box in its object's frame: `size` (full edge lengths) around
// `center`, both in the object's local units (scaled by the object's scale).
// Used for walls, floors, trigger volumes (exits, stand-off zones) and bodies.
#pragma once

#include "platform/physics/Collider.h"

namespace sl {

class BoxCollider : public Collider {
    SL_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    Vec3 localCenter() const override { return center; }
};

}  // namespace sl
