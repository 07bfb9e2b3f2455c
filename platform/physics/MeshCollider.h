// A static triangle-mesh collider built from a shared Mesh (level floors and
// merged wall meshes). Always a separate static world object, even under a
// rigid body: it follows its transform but never simulates. The shape is
// rebuilt when `mesh` is replaced or its version changes. No mesh (or an empty
// one) collides with nothing.
//
// A mesh that is the merge of box pieces (a level's walls) may say so in
// `boxes`: each the unit cube (-0.5 .. 0.5 on each axis) placed in the
// collider's frame, their faces together exactly the mesh's triangles. Ray
// casts and overlap queries then walk a tree of those boxes and meet their
// faces, with the answers the triangles give; contacts still come from the
// triangles. Set `boxes` before the mesh's version changes (or before the
// mesh is set); placements with shear are not boxes, and then the whole list
// is left unused.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace sl {

class MeshCollider : public Collider {
    SL_COMPONENT(MeshCollider)
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<Mat4> boxes;

    ShapeKey shapeKey() const override;
    BuiltShape buildShape(const Vec3& lossyScale) const override;
    bool standaloneOnly() const override { return true; }
};

}  // namespace sl
