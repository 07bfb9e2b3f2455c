/*
 * Tests segments and spheres against the faces of boxes, treating the boxes as hollow: a sphere
 * wholly inside touches nothing, and a segment starting inside meets the face it leaves by. For a
 * compound, Bullet's bounds tree is walked with a fixed stack, so only boxes near the query are
 * considered. boxesAlongSegment() stops at that bounds check and returns candidates, while the
 * sphere test goes on to the exact faces.
 */
#include "platform/physics/BoxFaces.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>

namespace sl::detail {

// Works in the box's own frame by intersecting the segment's ranges within three slabs. With half
// extent 1, going from x = -3 to 1 enters at fraction 0.5 with normal -x.
bool segmentCrossesBoxFaces(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                            btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int enterAxis = -1, exitAxis = -1;
    btScalar enterSide = 0, exitSide = 0;  // outward normal of the face entered / left, along its axis
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;  // parallel and outside this slab
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
        btScalar s = -1;  // moving up this axis: in through the negative face, out through the positive
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSide = s;
        }
        if (t1 < exit) {
            exit = t1;
            exitAxis = i;
            exitSide = -s;
        }
        // The ranges of two slabs do not overlap, so the line misses the box.
        if (enter > exit) return false;
    }
    normal = btVector3(0, 0, 0);
    if (enterAxis >= 0 && enter >= 0) {
        if (enter > 1) return false;
        fraction = enter;
        normal[enterAxis] = enterSide;
        return true;
    }
    // Starts inside (or the box lies behind): the face it leaves by.
    if (exitAxis < 0 || exit < 0 || exit > 1) return false;
    fraction = exit;
    // Negated so the normal points back against the travel, as it does on entry: leaving through
    // +x gives -x.
    normal[exitAxis] = -exitSide;
    return true;
}

namespace {

const btDbvt* treeOf(const btCompoundShape& boxes) { return boxes.getDynamicAabbTree(); }

bool boundsOverlap(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
    const btVector3& a = v.Mins();
    const btVector3& b = v.Maxs();
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
}

// Here the bounds count as solid: the range starts as 0 to 1, so a segment wholly inside passes.
// The hollow face test needs such boxes too.
bool segmentMeetsBounds(const btDbvtVolume& v, const btVector3& from, const btVector3& d) {
    btScalar enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = v.Mins()[i], hi = v.Maxs()[i];
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (from[i] < lo || from[i] > hi) return false;
            continue;
        }
        btScalar t0 = (lo - from[i]) / d[i], t1 = (hi - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

// With half extent 1 and radius 0.4, a sphere at the centre is 1 from any face and touches none;
// at x = 0.7 it is 0.3 away and touches.
bool sphereTouchesFaces(const btVector3& local, btScalar radius, const btVector3& half) {
    const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                            std::clamp(local.z(), -half.z(), half.z()));
    const btScalar d2 = (local - nearest).length2();
    if (d2 > 0) return d2 <= radius * radius;
    // The centre is inside: the sphere reaches the nearest face or stays within.
    btScalar inward = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) inward = std::min(inward, half[i] - std::abs(local[i]));
    return inward <= radius;
}

constexpr int kTreeStack = 256;  // a tree over many thousands of boxes is far shallower

}  // namespace

bool sphereTouchesBoxFaces(const btVector3& centre, btScalar radius, const btCompoundShape& boxes, const btTransform& at) {
    const btDbvt* tree = treeOf(boxes);
    if (!tree || !tree->m_root) return false;
    // The tree's volumes are in the compound's frame, so the centre is brought there first, then
    // into each box's frame below.
    const btVector3 c = at.invXform(centre);
    const btVector3 reach(radius, radius, radius), lo = c - reach, hi = c + reach;
    const btDbvtNode* stack[kTreeStack];
    int top = 0;
    stack[top++] = tree->m_root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (!boundsOverlap(node->volume, lo, hi)) continue;
        if (node->isinternal()) {
            if (top + 2 > kTreeStack) return true;  // cannot happen for trees of real levels; err towards touching
            stack[top++] = node->childs[0];
            stack[top++] = node->childs[1];
            continue;
        }
        const int i = node->dataAsInt;
        const auto* box = static_cast<const btBoxShape*>(boxes.getChildShape(i));
        if (sphereTouchesFaces(boxes.getChildTransform(i).invXform(c), radius, box->getHalfExtentsWithMargin()))
            return true;
    }
    return false;
}

// Takes the segment in the compound's frame and writes child indices in tree order, not by
// distance. `start` skips hits already delivered: with capacity 32, calls with 0, 32 and 64 page
// through them while tree and segment stay the same. `capacity` must be at least 1, because an
// index is stored before the check.
int boxesAlongSegment(const btCompoundShape& boxes, const btVector3& from, const btVector3& to, int* out, int capacity,
                      int start) {
    const btDbvt* tree = treeOf(boxes);
    if (!tree || !tree->m_root) return 0;
    const btVector3 d = to - from;
    const btDbvtNode* stack[kTreeStack];
    int top = 0, seen = 0, n = 0;
    stack[top++] = tree->m_root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (!segmentMeetsBounds(node->volume, from, d)) continue;
        if (node->isinternal()) {
            if (top + 2 > kTreeStack) continue;
            stack[top++] = node->childs[0];
            stack[top++] = node->childs[1];
            continue;
        }
        if (seen++ < start) continue;
        out[n++] = node->dataAsInt;
        if (n == capacity) return n;
    }
    return n;
}

}  // namespace sl::detail
