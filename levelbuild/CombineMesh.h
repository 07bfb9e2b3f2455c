// Merges the meshes of a group of level pieces into one mesh on the level's
// first frame, so a room of walls draws in one call.
//
// The object carries a MeshRenderer (its mesh becomes the merged one, less
// the faces hidden inside the pieces' boxes) and a MeshCollider (pointed at
// the whole merged mesh); the pieces are its descendants.
// The merge is done with the combiner at the origin without rotation, so the
// pieces' matrices are relative to it and the result, shown at the combiner's
// real place, covers exactly where the pieces were. The combiner's own mesh is
// not part of the merge. Each piece's colour (material colour × renderer
// colour) is kept as vertex colour. The direct children are hidden afterwards,
// which switches off their colliders and components too.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class CombineMesh : public sl::Component {
    SL_COMPONENT(CombineMesh)
public:
    void start() override;
};

// A component with no fields and no behaviour that marks an editing scene.
class EditorModeLevelManager : public sl::Component {
    SL_COMPONENT(EditorModeLevelManager)
};

}  // namespace game
