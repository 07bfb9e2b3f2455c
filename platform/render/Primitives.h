// The built-in meshes, shared: every box renderer points at the same box.
//
// Sizes follow the usual engine conventions so templates read naturally:
//   box       1 x 1 x 1 cube centred on the origin, hard edges
//   sphere    diameter 1
//   capsule   height 2 (y from -1 to 1), radius 0.5
//   cylinder  height 2, radius 0.5, flat caps
//   plane     10 x 10 on the ground (XZ), facing +y, 10 x 10 cells
//   quad      1 x 1 in XY, facing -z (seen by a camera looking along +z)
// Triangles wind counter-clockwise seen from outside; normals point outward.
// The shared meshes must not be modified; copy one to change it.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace sl::Primitives {

std::shared_ptr<Mesh> box();
std::shared_ptr<Mesh> sphere();
std::shared_ptr<Mesh> capsule();
std::shared_ptr<Mesh> cylinder();
std::shared_ptr<Mesh> plane();
std::shared_ptr<Mesh> quad();
// A coarser copy of `mesh` for where its detail cannot show: for the sphere,
// capsule and cylinder the same solid, as tall and as wide, with eight sides
// instead of twenty (a few dozen triangles instead of hundreds) and lying
// inside the fine one, so it throws no shadow on it; for every other mesh the
// mesh itself. The shadow map draws it, and so does a camera that sees the
// shape only a few pixels across.
const std::shared_ptr<Mesh>& coarse(const std::shared_ptr<Mesh>& mesh);
// One of the names above, or nullptr.
std::shared_ptr<Mesh> named(const std::string& name);

}  // namespace sl::Primitives
