// Whether two oriented boxes overlap: the separating-axis test over the 15
// candidate axes. Touching counts as overlapping.
//
// Trigger volumes need only this yes or no; the contact manifold Bullet would
// build for the same pair (points, depths, a persistent cache) is wasted on
// them, and boxes make most trigger pairs of a level (guards' zones against
// the bones of the rag dolls inside them).
#pragma once

#include <LinearMath/btTransform.h>

namespace sl::detail {

// `a` and `b` place each box's centre and axes in the world; `halfA` and
// `halfB` are the half extents along those axes.
bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

}  // namespace sl::detail
