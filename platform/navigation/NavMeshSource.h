// Marks a static object of a level whose geometry feeds the navigation mesh.
//
// The builder takes the solid colliders of the object (and of its descendants
// when includeChildren is set) and, when set from code, `mesh` (placed by the
// object's transform). Walkable sources give the floors agents walk on (their
// upward faces, up to the slope limit); obstacle sources only cut holes and
// never become walkable, so wall tops stay off the mesh. Trigger volumes are
// never navigation geometry. Read only when a mesh is built (see NavigationWorld).
#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace sl {

class NavMeshSource : public Component {
    SL_COMPONENT(NavMeshSource)
public:
    bool walkable = true;
    bool includeChildren = true;
    std::shared_ptr<const Mesh> mesh;  // extra geometry in the object's local space
};

}  // namespace sl
