// Queries against a mesh made of box pieces, asked of the boxes instead of
// the triangles (see MeshCollider::boxes): a tree of the boxes' bounds picks
// the few near the query, and each is met exactly. The answers are the
// triangles' own, because the triangles are the boxes' faces: a query meets
// the faces, not the solid, so a sphere wholly inside one box and touching no
// face touches nothing, and a ray that starts inside a box meets the face it
// leaves by, with the normal turned towards the ray's start, as a triangle
// reports it.
#pragma once

#include <btBulletCollisionCommon.h>

namespace sl::detail {

// Where the segment from -> to (in the box's frame, the box centred at the
// origin with half extents `half`) first crosses a face: entering from
// outside, or leaving when it starts inside. The fraction along the segment
// and the crossed face's normal, facing the segment's start.
bool segmentCrossesBoxFaces(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                            btVector3& normal);

// Whether the sphere touches a face of any box of `boxes` placed at `at`
// (world frame); stops at the first.
bool sphereTouchesBoxFaces(const btVector3& centre, btScalar radius, const btCompoundShape& boxes, const btTransform& at);

// Every box of `boxes` (placed at `at`) whose faces the segment from -> to
// crosses, in no order: `hit(fraction, worldNormal, boxIndex)` for each, where
// the fraction is that box's first crossing. `hit` returns the fraction
// beyond which nothing more is wanted (1 for all).
template <class Hit>
void segmentBoxFaces(const btVector3& from, const btVector3& to, const btCompoundShape& boxes, const btTransform& at,
                     Hit&& hit);

// Implementation detail of segmentBoxFaces: the boxes whose bounds the
// segment (in the compound's frame) passes, up to `limit` of its length.
int boxesAlongSegment(const btCompoundShape& boxes, const btVector3& from, const btVector3& to, int* out, int capacity,
                      int start);

template <class Hit>
void segmentBoxFaces(const btVector3& from, const btVector3& to, const btCompoundShape& boxes, const btTransform& at,
                     Hit&& hit) {
    const btTransform inv = at.inverse();
    const btVector3 a = inv * from, b = inv * to;
    int found[64];
    btScalar limit = 1;
    // The tree is walked in slices of 64 candidates so no query allocates.
    for (int next = 0; next >= 0;) {
        const int n = boxesAlongSegment(boxes, a, b, found, 64, next);
        next = n == 64 ? next + 64 : -1;
        for (int k = 0; k < n; ++k) {
            const int i = found[k];
            const btTransform& child = boxes.getChildTransform(i);
            const auto* box = static_cast<const btBoxShape*>(boxes.getChildShape(i));
            btScalar fraction;
            btVector3 normal;
            const btTransform childInv = child.inverse();
            if (!segmentCrossesBoxFaces(childInv * a, childInv * b, box->getHalfExtentsWithMargin(), fraction, normal))
                continue;
            if (fraction > limit) continue;
            limit = hit(fraction, at.getBasis() * (child.getBasis() * normal), i);
        }
    }
}

}  // namespace sl::detail
