// Contact bookkeeping of the physics world: which pairs may touch, which touch
// after a step, and the enter / stay / exit callbacks derived from that.
#include <algorithm>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

namespace sl {

using detail::toVec;

namespace {

// Solid pairs count as touching within this gap (Bullet keeps points a little
// before contact); trigger pairs only when they really overlap.
constexpr float kSolidTouchGap = 0.01f;
constexpr float kTriggerTouchGap = 0.0f;

enum TriggerKind { kEnter, kStay, kExit };

}  // namespace

// ---- filtering -------------------------------------------------------------------

Collider* PhysicsWorld::Impl::resolve(const btCollisionObject* o, int childIndex) const {
    const auto* tag = tagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const auto& children = tag->body->proxy_->children;
    if (childIndex >= 0 && childIndex < int(children.size())) return children[childIndex];
    return children.size() == 1 ? children[0] : nullptr;
}

int PhysicsWorld::Impl::layerOf(const btCollisionObject* o) const {
    const auto* tag = tagOf(o);
    return tag->collider ? tag->collider->gameObject().layer : tag->body->gameObject().layer;
}

bool PhysicsWorld::Impl::isMoving(const btCollisionObject* o) const {
    const auto* tag = tagOf(o);
    if (tag->body) return true;
    const auto& p = *tag->collider->proxy_;
    return p.owner || p.mover || tag->collider->isMover();
}

const void* PhysicsWorld::Impl::ownerKey(const btCollisionObject* o) const {
    const auto* tag = tagOf(o);
    if (tag->body) return tag->body;
    const auto& p = *tag->collider->proxy_;
    if (p.owner) return p.owner;
    if (p.mover) return p.mover;
    return tag->collider;
}

bool PhysicsWorld::Impl::pairPossible(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!tagOf(a) || !tagOf(b)) return false;
    if (!isMoving(a) && !isMoving(b)) return false;
    return ownerKey(a) != ownerKey(b);
}

bool PhysicsWorld::Impl::collidesNow(const Collider& c) const {
    const auto& p = *c.proxy_;
    return p.registered && !(p.owner && !p.owner->detectCollisions);
}

bool PhysicsWorld::Impl::pairAllowedNow(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!pairPossible(a, b)) return false;
    bool reports = false;  // a trigger or a dynamic body on either side
    for (const btCollisionObject* o : {a, b}) {
        const auto* tag = tagOf(o);
        if (tag->body && !tag->body->detectCollisions) return false;
        if (tag->collider && !collidesNow(*tag->collider)) return false;
        if (tag->body) reports |= !tag->body->proxy_->kinematic;
        else reports |= tag->collider->proxy_->trigger || isDynamicSide(*tag->collider);
    }
    // Kinematic or static solids against each other (a guard standing on the floor)
    // neither respond nor report: skip their narrow phase.
    return reports && PhysicsSettings::get().layersCollide(layerOf(a), layerOf(b));
}

bool PhysicsWorld::Impl::isDynamicSide(const Collider& c) const {
    const auto& p = *c.proxy_;
    return p.owner && !p.owner->proxy_->kinematic;
}

// ---- contacts -----------------------------------------------------------------

void PhysicsWorld::Impl::collectPairs(std::map<PairKey, Pair>& out) {
    const int n = dispatcher.getNumManifolds();
    const PhysicsSettings& settings = PhysicsSettings::get();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!tagOf(o0) || !tagOf(o1)) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = resolve(o0, pt.m_index0);
            Collider* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!collidesNow(*c0) || !collidesNow(*c1)) continue;
            if (!settings.layersCollide(c0->gameObject().layer, c1->gameObject().layer)) continue;
            const bool trigger = c0->proxy_->trigger || c1->proxy_->trigger;
            const float gap = float(pt.getDistance());
            if (gap > (trigger ? kTriggerTouchGap : kSolidTouchGap)) continue;
            if (!trigger && !isDynamicSide(*c0) && !isDynamicSide(*c1)) continue;
            Vec3 normalOnB = toVec(pt.m_normalWorldOnB);
            if (c0->proxy_->serial > c1->proxy_->serial) {
                std::swap(c0, c1);
                normalOnB = -normalOnB;
            }
            Pair& pair = out[{c0->proxy_->serial, c1->proxy_->serial}];
            if (!pair.a) {
                pair.a = c0;
                pair.b = c1;
                pair.trigger = trigger;
            }
            if (gap < pair.depth) {
                pair.depth = gap;
                pair.point = toVec(pt.getPositionWorldOnB());
                pair.normalOnB = normalOnB;
            }
        }
    }
}

void PhysicsWorld::Impl::sendTrigger(int kind, Collider& self, Collider& other) {
    std::vector<GameObject*> targets{&self.gameObject()};
    if (Rigidbody* b = self.attachedRigidbody(); b && &b->gameObject() != targets[0]) targets.push_back(&b->gameObject());
    for (GameObject* o : targets) {
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->pendingDestroy()) continue;
            if (kind == kEnter) c->onTriggerEnter(other);
            else if (kind == kStay) c->onTriggerStay(other);
            else c->onTriggerExit(other);
        }
    }
}

void PhysicsWorld::Impl::sendCollision(Collider& self, Collider& other, const Vec3& point, const Vec3& normal) {
    Collision hit;
    hit.collider = &other;
    hit.gameObject = &other.gameObject();
    hit.point = point;
    hit.normal = normal;
    Vec3 vSelf(0.0f), vOther(0.0f);
    if (Rigidbody* b = self.attachedRigidbody()) vSelf = b->velocity();
    if (Rigidbody* b = other.attachedRigidbody()) vOther = b->velocity();
    hit.relativeVelocity = vOther - vSelf;
    std::vector<GameObject*> targets{&self.gameObject()};
    if (Rigidbody* b = self.attachedRigidbody(); b && &b->gameObject() != targets[0]) targets.push_back(&b->gameObject());
    for (GameObject* o : targets) {
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components()) comps.emplace_back(c.get());
        for (auto& ref : comps)
            if (Component* c = ref.get(); c && !c->pendingDestroy()) c->onCollisionEnter(hit);
    }
}

void PhysicsWorld::Impl::deliverContacts() {
    std::map<PairKey, Pair> now;
    collectPairs(now);
    std::map<PairKey, Pair> before = std::move(pairs);
    struct Event {
        PairKey key;
        int kind;  // kEnter / kStay for triggers, -1 for a solid enter
    };
    std::vector<Event> events;
    std::vector<Pair> exits;
    for (auto& [key, old] : before) {
        auto it = now.find(key);
        if (it != now.end() && it->second.trigger == old.trigger) {
            it->second.entered = old.entered;
            if (old.trigger && old.entered) events.push_back({key, kStay});
            else if (!old.entered) events.push_back({key, old.trigger ? kEnter : -1});
        } else if (old.trigger && old.entered) {
            exits.push_back(old);
        }
    }
    for (auto& [key, pair] : now) {
        auto old = before.find(key);
        if (old == before.end() || old->second.trigger != pair.trigger) events.push_back({key, pair.trigger ? kEnter : -1});
    }
    pairs = std::move(now);

    for (Pair& gone : exits) {
        Collider* a = gone.a.get();
        Collider* b = gone.b.get();
        if (!a || !b) continue;
        sendTrigger(kExit, *a, *b);
        if (gone.a && gone.b) sendTrigger(kExit, *b, *a);
    }
    // Callbacks may disable colliders (their pairs leave `pairs`) or flip flags: look each pair up again.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    for (const Event& e : events) {
        auto it = pairs.find(e.key);
        if (it == pairs.end()) continue;
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        if (!a || !b || !a->proxy_->registered || !b->proxy_->registered) continue;
        if (e.kind == -1) {
            if (it->second.entered) continue;
            it->second.entered = true;
            const Vec3 point = it->second.point;
            const Vec3 normal = it->second.normalOnB;
            sendCollision(*a, *b, point, normal);
            if (pairs.count(e.key) && b->proxy_->registered) sendCollision(*b, *a, point, -normal);
            continue;
        }
        if (e.kind == kEnter) {
            if (it->second.entered) continue;
            it->second.entered = true;
        }
        sendTrigger(e.kind, *a, *b);
        // The first callback may have ended the pair; the other side then got (or gets) an exit instead.
        auto again = pairs.find(e.key);
        if (again != pairs.end() && a->proxy_->registered && b->proxy_->registered) sendTrigger(e.kind, *b, *a);
    }
}

void PhysicsWorld::Impl::dropPairsOf(Collider& c) {
    std::vector<Pair> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a.get() == &c || it->second.b.get() == &c) {
            if (it->second.trigger && it->second.entered) exits.push_back(it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (Pair& gone : exits) {
        Collider* a = gone.a.get();
        Collider* b = gone.b.get();
        if (!a || !b) continue;
        sendTrigger(kExit, *a, *b);
        sendTrigger(kExit, *b, *a);
    }
}

}  // namespace sl
