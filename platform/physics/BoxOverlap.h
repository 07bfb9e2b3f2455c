// Whether an oriented box overlaps another box or a triangle mesh: separating-
// axis tests. Touching counts as overlapping.
//
// Trigger volumes need only this yes or no; the contact manifold Bullet would
// build for the same pair (points, depths, a persistent cache) is wasted on
// them, and boxes make most trigger pairs of a level (guards' zones against
// the bones of the rag dolls inside them, and against the merged walls, where
// Bullet runs a penetration solver for every triangle near the box).
#pragma once

#include <LinearMath/btTransform.h>

class btBvhTriangleMeshShape;

namespace sl::detail {

// `a` and `b` place each box's centre and axes in the world; `halfA` and
// `halfB` are the half extents along those axes.
bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

// The box `at` with half extents `half` against one triangle; all in one frame.
bool boxTriangleOverlap(const btTransform& at, const btVector3& half, const btVector3& v0, const btVector3& v1,
                        const btVector3& v2);

// The box against every triangle of `mesh` placed at `meshAt` (the mesh's own
// scaling included); stops at the first triangle it touches.
bool boxMeshOverlap(const btTransform& at, const btVector3& half, const btBvhTriangleMeshShape& mesh,
                    const btTransform& meshAt);

// The closest point of triangle (a, b, c) to `p` (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);

// A sphere (world centre and radius) against every triangle of `mesh` placed
// at `meshAt`; stops at the first triangle within reach. Overlap queries ask
// it of the merged walls instead of Bullet's penetration solver.
bool sphereMeshOverlap(const btVector3& centre, btScalar radius, const btBvhTriangleMeshShape& mesh,
                       const btTransform& meshAt);

}  // namespace sl::detail
