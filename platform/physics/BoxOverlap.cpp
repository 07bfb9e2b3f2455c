#include "platform/physics/BoxOverlap.h"

#include <cmath>

namespace sl::detail {

bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    // B's axes in A's frame: r[i][j] = Ai . Bj, and the centre offset along A's axes.
    btScalar r[3][3], abs[3][3];
    const btVector3 d = b.getOrigin() - a.getOrigin();
    btScalar t[3];
    // Edge pairs that are nearly parallel give a cross product of almost zero
    // length; the slack keeps rounding from finding a false separating axis there.
    const btScalar eps = btScalar(1e-6);
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = ra.getColumn(i);
        t[i] = ai.dot(d);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ai.dot(rb.getColumn(j));
            abs[i][j] = std::abs(r[i][j]) + eps;
        }
    }
    // A centre inside the other box settles it at once (a volume holding the
    // bones of its own rag doll, the commonest pair).
    if (std::abs(t[0]) <= halfA[0] && std::abs(t[1]) <= halfA[1] && std::abs(t[2]) <= halfA[2]) return true;
    // A's faces.
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > halfA[i] + halfB[0] * abs[i][0] + halfB[1] * abs[i][1] + halfB[2] * abs[i][2])
            return false;
    // B's faces.
    for (int j = 0; j < 3; ++j) {
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > halfB[j] + halfA[0] * abs[0][j] + halfA[1] * abs[1][j] + halfA[2] * abs[2][j]) return false;
    }
    // Edge against edge: axis Ai x Bj.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra_ = halfA[i1] * abs[i2][j] + halfA[i2] * abs[i1][j];
            const btScalar rb_ = halfB[j1] * abs[i][j2] + halfB[j2] * abs[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra_ + rb_) return false;
        }
    }
    return true;
}

}  // namespace sl::detail
