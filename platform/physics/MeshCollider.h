// A static triangle-mesh collider built from a shared Mesh (level floors and
// merged wall meshes). Always a separate static world object, even under a
// rigid body: it follows its transform but never simulates. The shape is
// rebuilt when `mesh` is replaced or its version changes. No mesh (or an empty
// one) collides with nothing.
#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace sl {

class MeshCollider : public Collider {
    SL_COMPONENT(MeshCollider)
public:
    std::shared_ptr<const Mesh> mesh;

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    bool standaloneOnly() const override { return true; }
};

}  // namespace sl
