// Queries: the static Physics:: entry points and the PhysicsWorld methods behind them.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toBt;
using detail::toVec;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

namespace {

// Rays longer than any level are cut here so Bullet gets a finite segment.
constexpr float kLongestQuery = 10000.0f;

struct QueryFilter {
    const PhysicsWorld::Impl& world;
    Layers::Mask mask;
    bool triggers;

    // Broadphase stage: whole objects. A body's children are checked one by one later.
    bool object(const btCollisionObject* o) const {
        const auto* tag = world.tagOf(o);
        if (!tag) return false;
        return tag->body ? true : accepts(*tag->collider);
    }
    bool accepts(const Collider& c) const {
        const auto& p = *c.proxy_;
        if (!p.registered) return false;
        if (p.trigger && !triggers) return false;
        return (mask & Layers::bit(c.gameObject().layer)) != 0;
    }
};

int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, bool all) : filter(f), collectAll(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.world.resolve(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (collectAll) {
            hits.push_back({c, float(r.m_hitFraction), toVec(n)});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, {c, float(r.m_hitFraction), toVec(n)});
        return r.m_hitFraction;
    }
    struct Hit {
        Collider* collider;
        float fraction;
        Vec3 normal;
    };
    const QueryFilter& filter;
    bool collectAll;
    std::vector<Hit> hits;
};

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

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* probe) : filter(f), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = filter.world.resolve(other, probeFirst ? index1 : index0);
        if (c && filter.accepts(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
};

bool segment(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    if (math::isZero(direction) || !(maxDistance > 0.0f)) return false;
    dir = glm::normalize(direction);
    length = std::min(maxDistance, kLongestQuery);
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
    Vec3 dir;
    float length;
    if (!segment(origin, direction, maxDistance, dir, length)) return false;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    RayCallback cb(f, false);
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = makeHit(cb.hits[0].collider, origin, dir, cb.hits[0].fraction * length, cb.hits[0].normal);
    return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity,
                             float maxDistance, Layers::Mask mask, bool hitTriggers, int* dropped) {
    if (dropped) *dropped = 0;
    Vec3 dir;
    float length;
    if (!segment(origin, direction, maxDistance, dir, length)) return 0;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    RayCallback cb(f, true);
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    // One hit per collider (a mesh reports every triangle it crosses), nearest first.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::vector<RayCallback::Hit> unique;
    for (auto& h : cb.hits)
        if (std::none_of(unique.begin(), unique.end(), [&](auto& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    const int n = std::min(int(unique.size()), std::max(capacity, 0));
    for (int i = 0; i < n; ++i)
        buffer[i] = makeHit(unique[i].collider, origin, dir, unique[i].fraction * length, unique[i].normal);
    if (dropped) *dropped = int(unique.size()) - n;
    return n;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, Layers::Mask mask, bool hitTriggers) {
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
        hit->point = toVec(cb.m_hitPointWorld);
    }
    return true;
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, Layers::Mask mask,
                                bool hitTriggers, int* dropped) {
    if (dropped) *dropped = 0;
    if (!(radius >= 0.0f)) return 0;
    impl_->syncIfStale();
    QueryFilter f{*impl_, mask, hitTriggers};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(f, &probe);
    impl_->world.contactTest(&probe, cb);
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
    return w && w->raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity, float maxDistance,
               Layers::Mask mask, bool hitTriggers, int* dropped) {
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
    return overlapSphere(center, radius, &one, 1, mask, hitTriggers, &dropped) > 0;
}

void syncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->syncTransforms();
}

void ignoreLayerCollision(int a, int b, bool ignore) { PhysicsSettings::get().setLayersCollide(a, b, !ignore); }
bool getIgnoreLayerCollision(int a, int b) { return !PhysicsSettings::get().layersCollide(a, b); }
Vec3 gravity() { return PhysicsSettings::get().gravity; }

}  // namespace Physics
}  // namespace sl
