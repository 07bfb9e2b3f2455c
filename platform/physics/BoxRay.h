// Rays against the world with boxes met exactly.
//
// Bullet meets a ray with any convex shape by an iterated convex cast, its
// general method, several times dearer than the slab test a box allows; guards'
// sight and view cones cast hundreds of rays per tick, nearly all against boxes.
// Boxes, and bodies whose compound holds only boxes, are tested here; every
// other shape goes to Bullet as before. As with Bullet, a ray starting inside
// a box does not hit it.
#pragma once

#include <btBulletCollisionCommon.h>

namespace sl::detail {

// Where the segment from -> to (in the box's frame, the box centred at the
// origin with half extents `half`) enters it: the fraction along the segment
// and the entered face's normal; false when it misses or starts inside.
bool rayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                  btVector3& normal);

// btCollisionWorld::rayTest with the box test above.
void rayTestWithBoxes(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& callback);

}  // namespace sl::detail
