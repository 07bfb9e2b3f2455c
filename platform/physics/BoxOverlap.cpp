#include "platform/physics/BoxOverlap.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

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

namespace {

// The triangle (in the box's frame, centred) against the box [-half, half]:
// the box's three face normals, the triangle's normal and the nine cross
// products of their edges (Akenine-Moeller).
bool centredBoxTriangle(const btVector3& half, const btVector3 (&v)[3]) {
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = std::min({v[0][i], v[1][i], v[2][i]});
        const btScalar hi = std::max({v[0][i], v[1][i], v[2][i]});
        if (lo > half[i] || hi < -half[i]) return false;
    }
    const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    for (int i = 0; i < 3; ++i) {
        for (const btVector3& edge : e) {
            btVector3 axis(0, 0, 0);
            axis[(i + 1) % 3] = -edge[(i + 2) % 3];
            axis[(i + 2) % 3] = edge[(i + 1) % 3];  // box axis i x edge
            const btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
            const btScalar r = half[0] * std::abs(axis[0]) + half[1] * std::abs(axis[1]) + half[2] * std::abs(axis[2]);
            // A slack against rounding on edges nearly parallel to a box axis.
            const btScalar slack = btScalar(1e-6) * (r + btScalar(1));
            if (std::min({p0, p1, p2}) > r + slack || std::max({p0, p1, p2}) < -r - slack) return false;
        }
    }
    const btVector3 n = e[0].cross(e[1]);
    const btScalar r = half[0] * std::abs(n[0]) + half[1] * std::abs(n[1]) + half[2] * std::abs(n[2]);
    return std::abs(n.dot(v[0])) <= r * (btScalar(1) + btScalar(1e-6));
}

struct FirstTouch : btTriangleCallback {
    const btTransform* boxFromMesh;
    const btVector3* half;
    bool touched = false;
    void processTriangle(btVector3* triangle, int, int) override {
        if (touched) return;
        const btVector3 v[3] = {(*boxFromMesh)(triangle[0]), (*boxFromMesh)(triangle[1]), (*boxFromMesh)(triangle[2])};
        touched = centredBoxTriangle(*half, v);
    }
};

struct SphereTouch : btTriangleCallback {
    btVector3 centre;
    btScalar reach2 = 0;
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        if (!touched) touched = (closestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= reach2;
    }
};

}  // namespace

btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar sum = va + vb + vc;
    if (!(std::abs(sum) > btScalar(0))) return a;  // a degenerate triangle: its first corner will do
    const btScalar v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

bool sphereMeshOverlap(const btVector3& centre, btScalar radius, const btBvhTriangleMeshShape& mesh,
                       const btTransform& meshAt) {
    SphereTouch test;
    test.centre = meshAt.invXform(centre);  // the mesh frame keeps lengths: no scale in a placement
    test.reach2 = radius * radius;
    const btVector3 reach(radius, radius, radius);
    mesh.processAllTriangles(&test, test.centre - reach, test.centre + reach);
    return test.touched;
}

bool boxTriangleOverlap(const btTransform& at, const btVector3& half, const btVector3& v0, const btVector3& v1,
                        const btVector3& v2) {
    const btTransform local = at.inverse();
    const btVector3 v[3] = {local(v0), local(v1), local(v2)};
    return centredBoxTriangle(half, v);
}

bool boxMeshOverlap(const btTransform& at, const btVector3& half, const btBvhTriangleMeshShape& mesh,
                    const btTransform& meshAt) {
    // The box in the mesh's frame, and the bounds of that box to pick triangles by.
    const btTransform boxInMesh = meshAt.inverse() * at;
    const btMatrix3x3& basis = boxInMesh.getBasis();
    btVector3 reach;
    for (int i = 0; i < 3; ++i)
        reach[i] = std::abs(basis[i][0]) * half[0] + std::abs(basis[i][1]) * half[1] + std::abs(basis[i][2]) * half[2];
    const btTransform boxFromMesh = boxInMesh.inverse();
    FirstTouch test;
    test.boxFromMesh = &boxFromMesh;
    test.half = &half;
    mesh.processAllTriangles(&test, boxInMesh.getOrigin() - reach, boxInMesh.getOrigin() + reach);
    return test.touched;
}

}  // namespace sl::detail
