// Queries: the static Physics:: entry points and the PhysicsWorld methods behind them.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include "platform/physics/BoxFaces.h"
#include "platform/physics/BoxOverlap.h"
#include "platform/physics/BoxRay.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toBt;
using detail::toVec;

// Null when there was no hit, and also when the hit collider is static, since then it has no
// attached body. A caller that needs an object for any hit should use gameObject() instead.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

namespace {

// Rays longer than any level are cut here so Bullet gets a finite segment.
constexpr float kLongestQuery = 10000.0f;

// Decides what a query may see, in two stages that share one mask and trigger choice. object() is
// the coarse test on a whole Bullet object, and accepts() is the final word on one collider once
// resolve() has named it. The callbacks keep a reference to the filter, so it must outlive them.
struct QueryFilter {
    const PhysicsWorld::Impl& world;
    Layers::Mask mask;
    bool triggers;

    // Broadphase stage: whole objects. A body's children are checked one by one later.
    bool object(const btCollisionObject* o) const {
        // An object without a tag has no collider to report, so it is skipped. A body's object
        // always passes here, because its children may differ in layer and trigger state and only
        // the later per-child check can tell them apart.
        const auto* tag = world.tagOf(o);
        if (!tag) return false;
        return tag->body ? true : accepts(*tag->collider);
    }
    // Reads the registered and trigger states from the proxy, the world's own record, but the
    // layer from the game object at the moment of the query. A layer change therefore counts in
    // the next query without any sync.
    bool accepts(const Collider& c) const {
        const auto& p = *c.proxy_;
        if (!p.registered) return false;
        if (p.trigger && !triggers) return false;
        return (mask & Layers::bit(c.gameObject().layer)) != 0;
    }
};

// The index Bullet reports for the part that was hit, or -1 when the shape has no parts. resolve()
// needs it to pick the right collider out of a body's compound shape.
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Works in two modes. Collecting leaves the closest fraction alone, so the ray keeps its full
// length and later hits still arrive. Nearest mode lowers the fraction with each better hit, which
// lets Bullet skip whatever lies beyond it.
struct RayCallback : btCollisionWorld::RayResultCallback {
    using Hit = PhysicsWorld::Impl::RayHitRecord;
    // With `all` set, every hit goes into that list (emptied first), which the
    // world keeps between queries; without, only the nearest is kept.
    RayCallback(const QueryFilter& f, std::vector<Hit>* all) : filter(f), collectAll(all != nullptr), hits(all) {
        if (hits) hits->clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.world.resolve(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // A rejected hit returns the current closest fraction, so it does not shorten the ray.
        // Something filtered out, such as a trigger in front of a wall, thus cannot hide the wall
        // behind it.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        // Bullet may hand over the normal in the object's own frame. It is then turned by the
        // object's rotation only, as a direction takes no translation.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (collectAll) {
            hits->push_back({c, float(r.m_hitFraction), toVec(n)});
            return m_closestHitFraction;
        }
        // On equal fractions the hit reported first stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        nearest = {c, float(r.m_hitFraction), toVec(n)};
        haveNearest = true;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    bool collectAll;
    std::vector<Hit>* hits;  // every hit, when collecting all
    Hit nearest{};          // the closest one otherwise (no list: single rays run by the hundred per tick)
    bool haveNearest = false;
};

// Keeps the collider that belongs to the closest hit, which the Bullet base class does not know
// about. The base still records the fraction, point and normal, so `hit` must be set only for
// results that are also passed on to it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.world.resolve(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    Collider* hit = nullptr;
};

// Gathers each accepted collider once, however many contact points or children report it. It is
// fed in two ways: by Bullet through addSingleResult(), and directly through add() when
// overlapSphere() has measured the overlap itself.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* shape, std::vector<Collider*>& out)
        : filter(f), probe(shape), found(out) {
        found.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart, with a positive distance. Only
        // touching or penetrating ones count as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the pair in either order, so the probe is looked up first. The child
        // index must come from the same side as the other object, or the wrong collider of a
        // compound would be named.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        add(other, probeFirst ? index1 : index0);
        return 0;
    }
    void add(const btCollisionObject* other, int childIndex) {
        Collider* c = filter.world.resolve(other, childIndex);
        if (c && filter.accepts(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& found;
};

// Objects whose broadphase box meets the query's box, into a reused list.
struct BoxCandidates : btBroadphaseAabbCallback {
    explicit BoxCandidates(std::vector<const btCollisionObject*>& out) : found(out) { found.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // True asks the broadphase to go on to the next object.
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

// Whether a sphere overlaps a box, sphere or capsule placed at `xf`, measured
// exactly (these shapes' margins lie inside their dimensions); nullopt for any
// other shape. Bullet's contact test would run its penetration solver (EPA)
// for every box deep inside a large query sphere, the costliest part of the
// guards' proximity checks.
std::optional<bool> sphereOverlapsSimple(const btVector3& centre, btScalar r, const btCollisionShape& shape,
                                         const btTransform& xf) {
    // Measuring in the shape's own frame makes the box axis-aligned and puts the shape's centre at
    // the origin. The transform holds no scale, so the radius keeps its length.
    const btVector3 local = xf.invXform(centre);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Clamping gives the box point closest to the sphere's centre, or the centre itself
            // when it is inside, which makes the distance zero. With half extents 1, centre (3,
            // 0.5, 0) and r = 2, the nearest point is (1, 0.5, 0), and 4 <= 4 counts as touching.
            const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                    std::clamp(local.z(), -half.z(), half.z()));
            return (local - nearest).length2() <= r * r;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = r + static_cast<const btSphereShape&>(shape).getRadius();
            return local.length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            // The nearest point on the capsule's inner segment: clamped along the up axis and zero
            // on the other two. With half height 0.5, radius 0.5, r = 1 and a centre 1.8 up the
            // axis, the gap is 1.3 against a reach of 1.5, so they overlap.
            btVector3 nearest = local;
            for (int i = 0; i < 3; ++i)
                nearest[i] = i == up ? std::clamp(local[i], -capsule.getHalfHeight(), capsule.getHalfHeight()) : 0;
            const btScalar reach = r + capsule.getRadius();
            return (local - nearest).length2() <= reach * reach;
        }
        default: return std::nullopt;
    }
}

// Turns a query's input into a unit direction and a finite length, and returns false when there is
// nothing to cast. The negated comparison also rejects a NaN distance. An infinite maxDistance
// becomes 10000.
bool segment(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    if (math::isZero(direction) || !(maxDistance > 0.0f)) return false;
    dir = glm::normalize(direction);
    length = std::min(maxDistance, kLongestQuery);
    // One NaN or infinite coordinate makes the sum non-finite, so a single test covers all three.
    // The outputs are already written by then, and callers must use them only when the result is
    // true.
    return std::isfinite(origin.x + origin.y + origin.z);
}

RaycastHit makeHit(Collider* c, const Vec3& origin, const Vec3& dir, float distance, const Vec3& normal) {
    RaycastHit h;
    h.collider = c;
    h.distance = distance;
    h.point = origin + dir * distance;
    h.normal = math::normalized(normal);
    return h;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           Layers::Mask mask, bool hitTriggers) {
    // Recorded exactly as passed and before the input checks, so a replay also repeats the queries
    // that leave early.
    if (impl_->recording)
        impl_->recorded.push_back({Impl::RecordedQuery::kRay, origin, direction, 0.0f, maxDistance, mask, hitTriggers, 1});
    Vec3 dir;
    float length;
    if (!segment(origin, direction, maxDistance, dir, length)) return false;
    // Comes after the input checks, so a rejected ray costs no sync, and before the cast, so the
    // ray meets the updated placements.
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    RayCallback cb(f, nullptr);
    detail::rayTestWithBoxes(impl_->world, toBt(origin), toBt(origin + dir * length), cb);
    if (!cb.haveNearest) return false;
    // Bullet's fraction runs from 0 to 1 along the cut segment, so it is scaled by `length`, not
    // by maxDistance. With an infinite maxDistance, a fraction of 0.002 means 20 units. On a miss
    // the caller's hit is left untouched.
    if (hit) *hit = makeHit(cb.nearest.collider, origin, dir, cb.nearest.fraction * length, cb.nearest.normal);
    return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity,
                             float maxDistance, Layers::Mask mask, bool hitTriggers, int* dropped) {
    if (impl_->recording)
        impl_->recorded.push_back(
            {Impl::RecordedQuery::kRayAll, origin, direction, 0.0f, maxDistance, mask, hitTriggers, capacity});
    if (dropped) *dropped = 0;
    Vec3 dir;
    float length;
    if (!segment(origin, direction, maxDistance, dir, length)) return 0;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    // A list the world keeps and reuses. Its contents last only until the next raycastAll(), so
    // the results are copied into the caller's buffer before returning.
    std::vector<RayCallback::Hit>& hits = impl_->rayHits;
    RayCallback cb(f, &hits);
    detail::rayTestWithBoxes(impl_->world, toBt(origin), toBt(origin + dir * length), cb);
    // One hit per collider (a mesh reports every triangle it crosses), nearest
    // first; kept in place, so a query allocates nothing once the list has grown.
    // An insertion sort: stable like std::stable_sort, without its scratch buffer.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t k = i; k > 0 && hits[k].fraction < hits[k - 1].fraction; --k) std::swap(hits[k], hits[k - 1]);
    // Keeps the first entry of each collider, which after the sort is its nearest. Hits A 0.1, B
    // 0.2, A 0.3 shrink to A, B. `unique` never passes `i`, so writing in place cannot overwrite
    // an entry still to be read.
    size_t unique = 0;
    for (size_t i = 0; i < hits.size(); ++i)
        if (std::none_of(hits.begin(), hits.begin() + std::ptrdiff_t(unique),
                         [&](auto& u) { return u.collider == hits[i].collider; }))
            hits[unique++] = hits[i];
    // A negative capacity counts as zero, so nothing is written. With 7 colliders and room for 5,
    // the nearest 5 are returned and dropped becomes 2.
    const int n = std::min(int(unique), std::max(capacity, 0));
    for (int i = 0; i < n; ++i)
        buffer[i] = makeHit(hits[size_t(i)].collider, origin, dir, hits[size_t(i)].fraction * length,
                            hits[size_t(i)].normal);
    if (dropped) *dropped = int(unique) - n;
    return n;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, Layers::Mask mask, bool hitTriggers) {
    if (impl_->recording)
        impl_->recorded.push_back(
            {Impl::RecordedQuery::kSphereCast, origin, direction, radius, maxDistance, mask, hitTriggers, 1});
    Vec3 dir;
    float length;
    if (!segment(origin, direction, maxDistance, dir, length) || !(radius > 0.0f)) return false;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    SweepCallback cb(f, from, to);
    btSphereShape sphere(radius);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    if (!cb.hasHit() || !cb.hit) return false;
    if (hit) {
        *hit = makeHit(cb.hit, origin, dir, float(cb.m_closestHitFraction) * length, toVec(cb.m_hitNormalWorld));
        // makeHit() puts the point on the path of the sphere's centre, so it is replaced by the
        // actual contact point. The distance stays the centre's travel: a sphere of radius 0.5
        // sent straight at a wall 10 away reports about 9.5, with the point on the wall.
        hit->point = toVec(cb.m_hitPointWorld);
    }
    return true;
}

// Takes candidates from the broadphase, then measures each with the cheapest test that fits its
// shape, and falls back to Bullet's contact test for the rest. All routes end in the same
// callback, which filters and removes duplicates, and the result is then sorted and cut to the
// capacity.
int PhysicsWorld::overlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, Layers::Mask mask,
                                bool hitTriggers, int* dropped) {
    if (impl_->recording)
        impl_->recorded.push_back(
            {Impl::RecordedQuery::kOverlap, center, Vec3(0.0f), radius, 0.0f, mask, hitTriggers, capacity});
    if (dropped) *dropped = 0;
    // Written as a negation so that NaN is refused along with negative radii. Zero is allowed and
    // raised to 0.0001 below, which makes it a point test.
    if (!(radius >= 0.0f)) return 0;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    const btScalar r = std::max(radius, 1e-4f);
    const btVector3 c = toBt(center);
    btSphereShape sphere(r);
    // The probe lives on the stack and is never added to the world. It is there for the fallback
    // contact test, where the callback also uses its address to tell the two sides apart.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    OverlapCallback cb(f, &probe, impl_->overlapFound);
    BoxCandidates near(impl_->overlapCandidates);
    impl_->world.getBroadphase()->aabbTest(c - btVector3(r, r, r), c + btVector3(r, r, r), near);
    for (const btCollisionObject* o : near.found) {
        // The broadphase box test applies no filter of its own, so the coarse check has to be made
        // here.
        if (!f.object(o)) continue;
        const btCollisionShape& shape = *o->getCollisionShape();
        const btTransform& xf = o->getWorldTransform();
        bool simple = true;
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // This pass only asks whether every child is a kind that can be measured, which
            // depends on its type and not its placement, so `xf` without the child's transform is
            // enough. One other child sends the whole compound to Bullet, before anything has been
            // added.
            for (int i = 0; i < compound.getNumChildShapes() && simple; ++i)
                simple = sphereOverlapsSimple(c, r, *compound.getChildShape(i), xf).has_value();
            for (int i = 0; simple && i < compound.getNumChildShapes(); ++i)
                if (*sphereOverlapsSimple(c, r, *compound.getChildShape(i), xf * compound.getChildTransform(i)))
                    cb.add(o, i);
        } else if (auto hit = sphereOverlapsSimple(c, r, shape, xf)) {
            // Index -1 says that the object is not a compound, so it stands for a single collider.
            if (*hit) cb.add(o, -1);
        } else if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // Merged walls: their boxes' faces when the mesh is made of boxes,
            // else our own triangle test, without Bullet's per-triangle solver.
            const auto* boxes = detail::queryBoxesOf(*o);
            if (boxes ? detail::sphereTouchesBoxFaces(c, r, *boxes, xf)
                      : detail::sphereMeshOverlap(c, r, static_cast<const btBvhTriangleMeshShape&>(shape), xf))
                cb.add(o, -1);
        } else {
            simple = false;
        }
        // Meshes, hulls and mixed compounds: Bullet's own test for this one object.
        if (!simple) impl_->world.contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
    }
    // Candidates arrive in the broadphase's order, which says nothing about the colliders. Sorting
    // by serial before the cut gives a repeatable result, and when the buffer is too small the
    // highest serials are the ones left out.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->proxy_->serial < b->proxy_->serial; });
    const int n = std::min(int(cb.found.size()), std::max(capacity, 0));
    std::copy_n(cb.found.begin(), n, buffer);
    if (dropped) *dropped = int(cb.found.size()) - n;
    return n;
}

// ---- static entry points ---------------------------------------------------------

namespace Physics {

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, Layers::Mask mask,
             bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::current();
    // Without a current world this is a plain miss, and `hit` is not written.
    return w && w->raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity, float maxDistance,
               Layers::Mask mask, bool hitTriggers, int* dropped) {
    // Cleared here as well as in the world's method, so that the caller gets a defined value even
    // when there is no current world.
    if (dropped) *dropped = 0;
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->raycastAll(origin, direction, buffer, capacity, maxDistance, mask, hitTriggers, dropped) : 0;
}

bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                Layers::Mask mask, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && w->sphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

int overlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, Layers::Mask mask,
                  bool hitTriggers, int* dropped) {
    if (dropped) *dropped = 0;
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->overlapSphere(center, radius, buffer, capacity, mask, hitTriggers, dropped) : 0;
}

bool checkSphere(const Vec3& center, float radius, Layers::Mask mask, bool hitTriggers) {
    Collider* one = nullptr;
    int dropped = 0;
    // Room for one is enough, as only the count matters. The full overlap query still runs, so
    // this costs as much as overlapSphere() itself.
    return overlapSphere(center, radius, &one, 1, mask, hitTriggers, &dropped) > 0;
}

void syncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->syncTransforms();
}

// The settings store which layers do collide, the opposite of what is asked here, so the flag is
// inverted on the way in and again in getIgnoreLayerCollision().
void ignoreLayerCollision(int a, int b, bool ignore) { PhysicsSettings::get().setLayersCollide(a, b, !ignore); }
bool getIgnoreLayerCollision(int a, int b) { return !PhysicsSettings::get().layersCollide(a, b); }
Vec3 gravity() { return PhysicsSettings::get().gravity; }

}  // namespace Physics

// Empties the record whether it turns recording on or off, so a replay has to come before
// switching off. The room is reserved up front to keep allocations out of the frames being
// recorded.
void PhysicsWorld::recordQueries(bool on, size_t reserve) {
    impl_->recording = on;
    impl_->recorded.clear();
    if (on) {
        impl_->recorded.reserve(reserve);
        impl_->replayHits.reserve(256);
        impl_->replayFound.reserve(256);
    }
}

// Runs the recorded queries again in their original order, discards their results and returns how
// many there were. The record is empty afterwards and recording goes on as it was.
int PhysicsWorld::replayQueries() {
    // Taken out first: the replayed queries must not record themselves.
    std::vector<Impl::RecordedQuery> queries;
    queries.swap(impl_->recorded);
    const bool was = impl_->recording;
    impl_->recording = false;
    RaycastHit hit;
    std::vector<RaycastHit>& hits = impl_->replayHits;
    std::vector<Collider*>& found = impl_->replayFound;
    for (const auto& q : queries) {
        switch (q.kind) {
            case Impl::RecordedQuery::kRay:
                raycast(q.origin, q.direction, &hit, q.maxDistance, q.mask, q.hitTriggers);
                break;
            case Impl::RecordedQuery::kRayAll:
                // The replay needs real storage for as many results as the original caller
                // allowed, because the query writes up to q.capacity entries.
                hits.resize(size_t(std::max(q.capacity, 0)));
                raycastAll(q.origin, q.direction, hits.data(), q.capacity, q.maxDistance, q.mask, q.hitTriggers, nullptr);
                break;
            case Impl::RecordedQuery::kSphereCast:
                sphereCast(q.origin, q.radius, q.direction, &hit, q.maxDistance, q.mask, q.hitTriggers);
                break;
            case Impl::RecordedQuery::kOverlap:
                found.resize(size_t(std::max(q.capacity, 0)));
                overlapSphere(q.origin, q.radius, found.data(), q.capacity, q.mask, q.hitTriggers, nullptr);
                break;
        }
    }
    impl_->recording = was;
    const int count = int(queries.size());
    // The reserved room goes back for the next frame's record.
    queries.clear();
    // `recorded` stayed empty during the replay, so the swap only hands the emptied list and its
    // allocated memory back.
    queries.swap(impl_->recorded);
    return count;
}

}  // namespace sl
