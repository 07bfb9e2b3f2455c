/*
 * Walks Bullet's broadphase along a ray and picks an exact test for each object it meets. A mesh
 * with a known set of boxes goes to segmentBoxFaces, a box or a compound of boxes to rayEntersBox,
 * and other shapes to Bullet's rayTestSingle. Hits end in the caller's result callback, whose
 * m_closestHitFraction is the state the tests share: it drops hits no nearer than the best so far.
 */
#include "platform/physics/BoxRay.h"

#include <cmath>

#include "platform/physics/BoxFaces.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace sl::detail {

// Each axis gives the stretch of the segment between two opposite faces; the box is hit where the
// three stretches overlap, from the latest entry to the earliest exit. With half extent 1 and x
// running from -3 to 1, t0 = 2/4 = 0.5 and t1 = 4/4 = 1, so the x face is entered at 0.5 with
// normal -x.
bool rayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                  btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;  // parallel and outside this slab
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
        btScalar s = -1;  // entering through the face on the negative side
        // Moving towards negative, the segment meets the positive face first, so the two crossings
        // trade places and the normal's sign flips.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // The axis stays -1 when the segment has almost no length and lies within the box. A start
    // exactly on a face it moves in through gives enter = 0 and still counts as a hit.
    if (axis < 0 || enter < 0 || enter > 1) return false;  // starts inside, or the box lies beyond the end
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

namespace {

bool isBox(const btCollisionShape* s) { return s->getShapeType() == BOX_SHAPE_PROXYTYPE; }

// Every child a box (for a compound), or a box itself.
bool allBoxes(const btCollisionShape* s) {
    if (isBox(s)) return true;
    if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i)
        if (!isBox(c->getChildShape(i))) return false;
    // A compound without children passes too and yields no hits; one holding another compound
    // fails above and goes to Bullet.
    return true;
}

// Bullet's own broadphase walk for rays (btCollisionWorld::rayTest's), with
// boxes tested exactly at the leaves.
struct BoxRayCallback : btBroadphaseRayCallback {
    BoxRayCallback(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& cb)
        : from(rayFrom), to(rayTo), callback(cb) {
        fromTransform.setIdentity();
        fromTransform.setOrigin(from);
        toTransform.setIdentity();
        toTransform.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        // The broadphase multiplies by these inverses in its bounds test, so a zero component
        // becomes a very large number instead of a division by zero.
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? BT_LARGE_FLOAT : 1 / dir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        // The direction has unit length, so this limit is the ray's length in world units: 10 for
        // a ray from the origin to (0, 0, 10).
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start.
        if (callback.m_closestHitFraction == btScalar(0)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        // Must come before the allBoxes check, which a mesh fails; a mesh without boxes falls
        // through to Bullet's triangle test.
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            if (const btCompoundShape* boxes = queryBoxesOf(*o)) {
                hitBoxFaces(o, *boxes);
                return true;
            }
        if (!allBoxes(shape)) {
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, o, shape, o->getWorldTransform(), callback);
            return true;
        }
        if (isBox(shape)) {
            hitBox(o, o->getWorldTransform(), static_cast<const btBoxShape*>(shape), -1);
            return true;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            hitBox(o, o->getWorldTransform() * compound->getChildTransform(i),
                   static_cast<const btBoxShape*>(compound->getChildShape(i)), i);
        return true;
    }

    // A mesh made of boxes: each box's faces as the mesh's triangles report
    // them (every crossed box to a callback that wants all hits).
    void hitBoxFaces(const btCollisionObject* o, const btCompoundShape& boxes) {
        // The returned fraction becomes segmentBoxFaces' limit, so each accepted hit can shorten
        // the search through the remaining boxes.
        segmentBoxFaces(from, to, boxes, o->getWorldTransform(), [&](btScalar fraction, const btVector3& normal, int) {
            if (fraction >= callback.m_closestHitFraction) return callback.m_closestHitFraction;
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = 0;
            info.m_triangleIndex = -1;
            btCollisionWorld::LocalRayResult result(o, &info, normal, fraction);
            callback.addSingleResult(result, true);
            return callback.m_closestHitFraction;
        });
    }

    void hitBox(const btCollisionObject* o, const btTransform& at, const btBoxShape* box, int child) {
        btScalar fraction;
        btVector3 normal;
        const btTransform inv = at.inverse();
        if (!rayEntersBox(inv * from, inv * to, box->getHalfExtentsWithMargin(), fraction, normal)) return;
        if (fraction >= callback.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        // The child's index travels in m_triangleIndex, and a plain box (child -1) passes no shape
        // info at all. The info lives on the stack, so a callback must not keep the pointer.
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult result(o, child >= 0 ? &info : nullptr, at.getBasis() * normal, fraction);
        callback.addSingleResult(result, true);
    }

    btVector3 from, to;
    // Unrotated placements of the ray's ends, needed only by rayTestSingle.
    btTransform fromTransform, toTransform;
    btCollisionWorld::RayResultCallback& callback;
};

}  // namespace

void rayTestWithBoxes(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& callback) {
    BoxRayCallback walk(from, to, callback);
    // Zero bounds make this a bare line with no thickness.
    world.getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace sl::detail
