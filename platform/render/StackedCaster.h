// A coarser shadow caster for a merged level mesh, drawn into the shadow map
// in the merged mesh's place.
//
// A wall cell is a stack of boxes (plinth, face, groove, cap edge, cap top)
// whose ledges stick out a few centimetres past the face: five boxes, some
// forty triangles once the hidden faces are gone. In a shadow map of about 16
// texels per unit those ledges are under a texel, so the map gets one box per
// stack: as tall as the stack and as wide as its narrowest box. At every
// height some box of the stack covers that one, so it lies inside the stack
// and throws no shadow on the stack's own faces.
//
// The parts of one group (a level piece) form a stack when they are all solid
// boxes turned alike, neither sheared nor mirrored, whose footprints across
// their shared up axis overlap and whose spans along it leave no gap. Groups
// that do not are kept part by part. Called once when a level starts.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace sl {

// `parts` and `solid` as for withoutHiddenFaces (solid: the shared box,
// closed and opaque); `group[i]` names the piece part i belongs to (missing
// or negative entries: a group of its own). Gives the merged caster, without the faces
// hidden inside its boxes, or nullptr when it would not have fewer triangles
// than `drawn`, the mesh shown.
std::shared_ptr<Mesh> stackedShadowCaster(const std::vector<Mesh::Part>& parts, const std::vector<bool>& solid,
                                          const std::vector<int>& group, const Mesh& drawn);

}  // namespace sl
