// Contact bookkeeping of the physics world: which pairs may touch, which touch
// after a step, and the enter / stay / exit callbacks derived from that.
#include <algorithm>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include "platform/physics/BoxOverlap.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toVec;

namespace {

// Solid pairs count as touching within this gap (Bullet keeps points a little
// before contact); trigger pairs only when they really overlap.
constexpr float kSolidTouchGap = 0.01f;
constexpr float kTriggerTouchGap = 0.0f;

// Kinds passed to sendTrigger() and stored in Event::kind, where -1 is used instead for a solid
// pair, which has a collision callback on touching but no stay or exit.
enum TriggerKind { kEnter, kStay, kExit };

}  // namespace

// ---- filtering -------------------------------------------------------------------

Collider* PhysicsWorld::Impl::resolve(const btCollisionObject* o, int childIndex) const {
    // A standalone object's tag names its collider directly. A body's object is a compound, so the
    // child index picks the collider; rebuildBody() fills `children` in the same order as the
    // child shapes.
    const auto* tag = tagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const auto& children = tag->body->proxy_->children;
    if (childIndex >= 0 && childIndex < int(children.size())) return children[childIndex];
    // Without a usable index the answer is clear only for a body with one collider; otherwise the
    // result is null and collectPairs() drops the contact.
    return children.size() == 1 ? children[0] : nullptr;
}

// Needs a tagged object, which pairPossible() checks first. For a body this is the layer of the
// body's own object; collectPairs() tests the layers of the individual colliders again.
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

// Identity used to refuse pairs inside one unit. A body's compound and a trigger volume owned by
// that body both give the body's address, so they compare equal; a collider with neither body nor
// mover stands for itself.
const void* PhysicsWorld::Impl::ownerKey(const btCollisionObject* o) const {
    const auto* tag = tagOf(o);
    if (tag->body) return tag->body;
    const auto& p = *tag->collider->proxy_;
    if (p.owner) return p.owner;
    if (p.mover) return p.mover;
    return tag->collider;
}

// Deliberately wider than the test in pairAllowedNow(): the broadphase asks when a pair forms, so
// a pair refused here would not come back just because a flag changed later.
bool PhysicsWorld::Impl::mayReport(const btCollisionObject* o) const {
    const auto* tag = tagOf(o);
    if (tag->body) return !tag->body->proxy_->kinematic;
    // A trigger, or a part of a body whose kinematic flag may change without
    // this object being added again (only the body's own object is).
    const auto& p = *tag->collider->proxy_;
    return p.trigger || p.owner;
}

// Asked by the broadphase filter and again by pairAllowedNow() each step. The tag test must come
// first, since the helpers below dereference the tag unchecked.
bool PhysicsWorld::Impl::pairPossible(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!tagOf(a) || !tagOf(b)) return false;
    if (!isMoving(a) && !isMoving(b)) return false;
    // Kinematic and static solids never report against each other (a guard's
    // bones against its body, the walls, the hero's capsule): such pairs stay
    // out of the broadphase. Turning a body dynamic or a collider into a
    // trigger rebuilds it, and its pairs are looked at again.
    if (!mayReport(a) && !mayReport(b)) return false;
    return ownerKey(a) != ownerKey(b);
}

// Checked live, because detectCollisions can be switched without rebuilding anything. A collider
// without an owning body only has to be registered.
bool PhysicsWorld::Impl::collidesNow(const Collider& c) const {
    const auto& p = *c.proxy_;
    return p.registered && !(p.owner && !p.owner->detectCollisions);
}

// A rig is named by its topmost registered body, found at the last relink. A trigger on a rag
// doll's hand therefore ignores the torso and the other limbs, while solid parts of the same rig
// may still collide.
bool PhysicsWorld::Impl::triggerWithinRig(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto* ta = tagOf(a);
    const auto* tb = tagOf(b);
    const bool trigger = (ta->collider && ta->collider->proxy_->trigger) || (tb->collider && tb->collider->proxy_->trigger);
    if (!trigger) return false;
    // A collider belongs to the rig of the body it is part of.
    auto rig = [](const detail::ObjectTag* t) -> const Rigidbody* {
        const Rigidbody* body = t->collider ? t->collider->proxy_->owner : t->body;
        return body ? body->proxy_->rig : nullptr;
    };
    const Rigidbody* ra = rig(ta);
    // The null test keeps two objects without any rig from counting as the same one.
    return ra && ra == rig(tb);
}

// The per-step gate called from nearCallback(). A false result skips the narrow phase and clears
// old contact points, so a pair switched off while touching drops out of the next collectPairs().
bool PhysicsWorld::Impl::pairAllowedNow(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!pairPossible(a, b) || triggerWithinRig(a, b)) return false;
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

PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::findPair(const PairKey& key) {
    // The binary search relies on `pairs` being sorted by key: collectPairs() sorts it and
    // dropPairsOf() erases without reordering. The returned pointer is good only until `pairs`
    // changes, which a callback can cause.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

namespace {
bool isBox(const btCollisionShape* s) { return s->getShapeType() == BOX_SHAPE_PROXYTYPE; }
}  // namespace

// Yields world-space boxes for an object and tells whether all its parts are boxes. The pointers
// in `out` lead into the proxy's own storage, so they are meant for use within the current step.
bool PhysicsWorld::Impl::boxesOf(const btCollisionObject* o, Boxes& out) {
    const detail::ObjectTag* tag = tagOf(o);
    const btCollisionShape* shape = o->getCollisionShape();
    if (tag->collider) {
        auto& p = *tag->collider->proxy_;
        // stepSerial rises once before each simulation step, so an object that takes part in ten
        // pairs is measured once and the other nine calls reuse the result.
        if (p.boxStep != stepSerial) {
            p.boxStep = stepSerial;
            p.boxOk = isBox(shape);
            if (p.boxOk) {
                p.boxAt = o->getWorldTransform();
                p.boxHalf = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            }
        }
        out = {&p.boxAt, &p.boxHalf, 1, true};
        return p.boxOk;
    }
    auto& p = *tag->body->proxy_;
    if (p.boxStep != stepSerial) {
        p.boxStep = stepSerial;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int n = compound->getNumChildShapes();
        // One child that is not a box disqualifies the whole body. A body with no children passes
        // with a count of zero: its trigger pairs are then settled here with nothing recorded.
        p.boxesOk = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && size_t(n) <= p.boxAt.size();
        for (int i = 0; p.boxesOk && i < n; ++i) p.boxesOk = isBox(compound->getChildShape(i));
        for (int i = 0; p.boxesOk && i < n; ++i) {
            // Child transforms are relative to the body, so the body's world transform goes on the
            // left. rebuildBody() sized both arrays to the child count and reset boxStep, which
            // makes a rebuilt body measured afresh.
            p.boxAt[size_t(i)] = o->getWorldTransform() * compound->getChildTransform(i);
            p.boxHalf[size_t(i)] = static_cast<const btBoxShape*>(compound->getChildShape(i))->getHalfExtentsWithMargin();
        }
    }
    const int n = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE
                      ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes()
                      : 0;
    out = {p.boxAt.data(), p.boxHalf.data(), n, false};
    return p.boxesOk;
}

// True means the pair has been dealt with, even when nothing overlaps, and nearCallback() then
// keeps Bullet away from it. False hands the pair to Bullet's narrow phase. Hits go to
// triggerTouches, which collectPairs() reads after the step.
bool PhysicsWorld::Impl::overlapTriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    const bool trigger = (a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!trigger) return false;
    // Every part a box, or boxes against a triangle mesh (the merged walls), or
    // Bullet tests the whole pair as before.
    Boxes ba, bb;
    const bool boxesA = boxesOf(a, ba), boxesB = boxesOf(b, bb);
    // Exactly one side consists of boxes. The other must be a triangle mesh to be tested here; a
    // sphere or capsule, for instance, goes to Bullet.
    if (boxesA != boxesB) {
        const btCollisionObject* other = boxesA ? b : a;
        const Boxes& boxes = boxesA ? ba : bb;
        if (other->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
        const auto& mesh = *static_cast<const btBvhTriangleMeshShape*>(other->getCollisionShape());
        for (int i = 0; i < boxes.count; ++i) {
            if (!detail::boxMeshOverlap(boxes.at[i], boxes.half[i], mesh, other->getWorldTransform())) continue;
            // An index of -1 marks a standalone object, whose tag already names the collider; a
            // compound needs the child number for resolve(). Each index must stay beside its own
            // object, hence the two orders below.
            const int index = boxes.whole ? -1 : i;
            if (boxesA) triggerTouches.push_back({a, index, b, -1});
            else triggerTouches.push_back({a, -1, b, index});
        }
        return true;
    }
    if (!boxesA) return false;
    // Each overlapping combination is recorded, not just the first, since every child may be a
    // different collider. A body of three boxes inside one trigger box takes three tests and
    // leaves three touches.
    for (int i = 0; i < ba.count; ++i)
        for (int j = 0; j < bb.count; ++j)
            if (detail::boxesOverlap(ba.at[i], ba.half[i], bb.at[j], bb.half[j]))
                triggerTouches.push_back({a, ba.whole ? -1 : i, b, bb.whole ? -1 : j});
    return true;
}

// The hint is the pair's index when its event was made. Pairs erased by callbacks shift later
// entries down, so the key is compared before the hint is believed, with the search as fallback.
PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::findPair(const PairKey& key, size_t hint) {
    if (hint < pairs.size() && pairs[hint].key == key) return &pairs[hint];
    return findPair(key);
}

// Fills `out` with one entry per touching collider pair, sorted by key, as the merge in
// deliverContacts() and the search in findPair() require.
void PhysicsWorld::Impl::collectPairs(std::vector<Pair>& out) {
    out.clear();
    const int n = dispatcher.getNumManifolds();
    const PhysicsSettings& settings = PhysicsSettings::get();
    int order = 0;
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounds overlap, even without contact points, and
        // nearCallback() empties those of refused pairs.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!tagOf(o0) || !tagOf(o1)) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // One manifold can span several colliders of a compound body, so the colliders are
            // looked up for each point rather than once per manifold.
            Collider* c0 = resolve(o0, pt.m_index0);
            Collider* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!collidesNow(*c0) || !collidesNow(*c1)) continue;
            if (!settings.layersCollide(c0->gameObject().layer, c1->gameObject().layer)) continue;
            const bool trigger = c0->proxy_->trigger || c1->proxy_->trigger;
            // Bullet's distance is negative when the shapes penetrate. A gap of 0.005 counts as
            // touching for two solids but not when a trigger is involved; exactly 0 counts for
            // both.
            const float gap = float(pt.getDistance());
            if (gap > (trigger ? kTriggerTouchGap : kSolidTouchGap)) continue;
            if (!trigger && !isDynamicSide(*c0) && !isDynamicSide(*c1)) continue;
            Vec3 normalOnB = toVec(pt.m_normalWorldOnB);
            // Bullet may list the two objects in either order. Putting the lower serial first
            // gives the pair the same key in each step; the normal points from b towards a, so it
            // turns round with the swap.
            if (c0->proxy_->serial > c1->proxy_->serial) {
                std::swap(c0, c1);
                normalOnB = -normalOnB;
            }
            const PairKey key{c0->proxy_->serial, c1->proxy_->serial};
            // Points of one manifold usually share their pair: merge those at once.
            Pair* pair = !out.empty() && out.back().key == key ? &out.back() : nullptr;
            if (!pair) {
                pair = &out.emplace_back();
                pair->key = key;
                pair->order = order++;
                pair->a = c0;
                pair->b = c1;
                pair->trigger = trigger;
            }
            // Despite its name, `depth` holds the signed distance, so the smaller value is the
            // deeper point: -0.03 replaces -0.01.
            if (gap < pair->depth) {
                pair->depth = gap;
                pair->point = toVec(pt.getPositionWorldOnB());
                pair->normalOnB = normalOnB;
            }
        }
    }
    // Box trigger pairs: touching, with no point or normal (triggers report neither).
    for (const TriggerTouch& t : triggerTouches) {
        // These touches carry no distance, as the box tests already decided the overlap, but they
        // pass the same enable and layer checks as Bullet's points.
        if (!tagOf(t.o0) || !tagOf(t.o1)) continue;
        Collider* c0 = resolve(t.o0, t.index0);
        Collider* c1 = resolve(t.o1, t.index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!collidesNow(*c0) || !collidesNow(*c1)) continue;
        if (!settings.layersCollide(c0->gameObject().layer, c1->gameObject().layer)) continue;
        if (!c0->proxy_->trigger && !c1->proxy_->trigger) continue;
        if (c0->proxy_->serial > c1->proxy_->serial) std::swap(c0, c1);
        Pair& pair = out.emplace_back();
        pair.key = {c0->proxy_->serial, c1->proxy_->serial};
        pair.order = order++;
        pair.a = c0;
        pair.b = c1;
        pair.trigger = true;
        pair.depth = 0.0f;
    }
    // One entry per pair: the deepest point, the first one reported on a tie.
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) {
        // std::sort is not stable, so `order` keeps entries of equal key in the order they were
        // found, which settles ties in depth the same way each time.
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    // Compacts in place. With keys (1,4), (1,4), (2,3) and depths -0.01, -0.03, 0, the second
    // entry hands its depth, point and normal to the first, the third moves to slot 1, and `kept`
    // ends at 2.
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (kept && out[kept - 1].key == out[i].key) {
            if (out[i].depth < out[kept - 1].depth) {
                out[kept - 1].depth = out[i].depth;
                out[kept - 1].point = out[i].point;
                out[kept - 1].normalOnB = out[i].normalOnB;
            }
            continue;
        }
        if (kept != i) out[kept] = std::move(out[i]);
        ++kept;
    }
    out.resize(kept);
}

Rigidbody* PhysicsWorld::Impl::contactBody(const Collider& c) const {
    // attachedRigidbody() as found at the last relink; the hierarchy walk
    // again only when something has been rearranged since.
    const auto& p = *c.proxy_;
    // A null `attached` is a valid answer here, meaning that no body was found at the relink.
    if (p.registered && p.linked && !structureDirty && linkedVersion == scene.hierarchyVersion()) return p.attached;
    return c.attachedRigidbody();
}

// Tells self's object, and the object of its body when that is a different one, about `other`.
// Callers make a second call with the arguments exchanged to reach the other side.
void PhysicsWorld::Impl::sendTrigger(int kind, Collider& self, Collider& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* b = contactBody(self); b && &b->gameObject() != targets[0]) targets[1] = &b->gameObject();
    // Callbacks can nest: one that removes a collider gets here again through dropPairsOf(). Each
    // nesting level uses its own list, so the inner call does not overwrite the one being walked
    // outside.
    if (receivers.size() <= size_t(receiverDepth)) receivers.resize(size_t(receiverDepth) + 1);
    // An index, not a reference, is kept because a nested call may grow `receivers` and move the
    // lists.
    const size_t list = size_t(receiverDepth++);
    const std::uint16_t wanted = kind == kEnter  ? callbacks::kTriggerEnter
                                 : kind == kStay ? callbacks::kTriggerStay
                                                 : callbacks::kTriggerExit;
    for (GameObject* o : targets) {
        if (!o) continue;
        // Copied first: a callback may add or remove components of this object.
        receivers[list].clear();
        for (auto& c : o->components())
            if (c->handles(wanted)) receivers[list].emplace_back(c.get());
        for (size_t i = 0; i < receivers[list].size(); ++i) {
            Component* c = receivers[list][i];
            // An earlier callback may have destroyed this component or marked it for destruction
            // since the list was made.
            if (!c || c->pendingDestroy()) continue;
            if (kind == kEnter) c->onTriggerEnter(other);
            else if (kind == kStay) c->onTriggerStay(other);
            else c->onTriggerExit(other);
        }
    }
    receivers[list].clear();
    --receiverDepth;
}

void PhysicsWorld::Impl::sendCollision(Collider& self, Collider& other, const Vec3& point, const Vec3& normal) {
    Collision hit;
    hit.collider = &other;
    hit.gameObject = &other.gameObject();
    hit.point = point;
    hit.normal = normal;
    // A side without a body counts as standing still. The result is other minus self: a body
    // moving at 3 along x into a wall sees -3 on that axis.
    Vec3 vSelf(0.0f), vOther(0.0f);
    Rigidbody* selfBody = contactBody(self);
    if (selfBody) vSelf = selfBody->velocity();
    if (Rigidbody* b = contactBody(other)) vOther = b->velocity();
    hit.relativeVelocity = vOther - vSelf;
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (selfBody && &selfBody->gameObject() != targets[0]) targets[1] = &selfBody->gameObject();
    // Shares the depth-indexed lists with sendTrigger(), so collision and trigger callbacks can
    // nest in each other.
    if (receivers.size() <= size_t(receiverDepth)) receivers.resize(size_t(receiverDepth) + 1);
    const size_t list = size_t(receiverDepth++);
    for (GameObject* o : targets) {
        if (!o) continue;
        receivers[list].clear();
        for (auto& c : o->components())
            if (c->handles(callbacks::kCollisionEnter)) receivers[list].emplace_back(c.get());
        for (size_t i = 0; i < receivers[list].size(); ++i)
            if (Component* c = receivers[list][i]; !c->pendingDestroy()) c->onCollisionEnter(hit);
    }
    receivers[list].clear();
    --receiverDepth;
}

// Runs after writeBack(), so callbacks see the transforms of this step. It first compares the old
// and new pair lists without calling anyone, then sends exits, and last the enter, stay and
// collision events.
void PhysicsWorld::Impl::deliverContacts() {
    collectPairs(pairsNow);
    std::swap(pairsBefore, pairs);  // pairs now holds last step's old buffer, refilled below
    events.clear();
    pairExits.clear();
    // Both lists are sorted by key: one merge pass finds what stays, starts and ends.
    size_t i = 0, j = 0;
    while (i < pairsBefore.size() || j < pairsNow.size()) {
        const bool haveOld = i < pairsBefore.size(), haveNew = j < pairsNow.size();
        // The pair is gone. Only a trigger pair whose enter was sent owes an exit; it is copied
        // because pairsBefore is cleared before the callbacks run.
        if (haveOld && (!haveNew || pairsBefore[i].key < pairsNow[j].key)) {
            const Pair& old = pairsBefore[i++];
            if (old.trigger && old.entered) pairExits.push_back(old);
        } else if (haveNew && (!haveOld || pairsNow[j].key < pairsBefore[i].key)) {
            const Pair& pair = pairsNow[j];
            // The index stored in the event stays meaningful because pairsNow becomes `pairs` by a
            // swap, without reordering.
            events.push_back({pair.key, pair.trigger ? kEnter : -1, j++});
        } else {
            const Pair& old = pairsBefore[i++];
            const size_t at = j;
            Pair& pair = pairsNow[j++];
            if (pair.trigger == old.trigger) {
                // Carrying the flag over is what makes a touching trigger pair stay instead of
                // entering again, and keeps a resting solid pair silent. A pair whose event was
                // not delivered last step still gets its first one now.
                pair.entered = old.entered;
                if (old.trigger && old.entered) events.push_back({pair.key, kStay, at});
                else if (!old.entered) events.push_back({pair.key, old.trigger ? kEnter : -1, at});
            } else {
                // A collider changed between trigger and solid while touching. The old contact
                // ends and the new one begins, so the old `entered` is not carried over.
                if (old.trigger && old.entered) pairExits.push_back(old);
                events.push_back({pair.key, pair.trigger ? kEnter : -1, at});
            }
        }
    }
    // Must happen before any callback, since findPair() and dropPairsOf() work on `pairs`.
    std::swap(pairs, pairsNow);
    pairsBefore.clear();

    for (Pair& gone : pairExits) {
        // The pair's handles are tested because a collider may no longer exist by now, and again
        // after the first call, which may have destroyed either one.
        Collider* a = gone.a.get();
        Collider* b = gone.b.get();
        if (!a || !b) continue;
        sendTrigger(kExit, *a, *b);
        if (gone.a && gone.b) sendTrigger(kExit, *b, *a);
    }
    pairExits.clear();
    // Callbacks may disable colliders (their pairs leave `pairs`) or flip flags: look each pair up again.
    // Events come out of the merge in key order already.
    for (const Event& e : events) {
        Pair* pair = findPair(e.key, e.index);
        if (!pair) continue;
        Collider* a = pair->a.get();
        Collider* b = pair->b.get();
        if (!a || !b || !a->proxy_->registered || !b->proxy_->registered) continue;
        if (e.kind == -1) {
            if (pair->entered) continue;
            // Set before the callback, which may erase the pair and leave `pair` dangling. Point
            // and normal are copied out for the same reason.
            pair->entered = true;
            const Vec3 point = pair->point;
            const Vec3 normal = pair->normalOnB;
            sendCollision(*a, *b, point, normal);
            // Each side gets the normal pointing from the other collider towards itself: (0, 1, 0)
            // for a becomes (0, -1, 0) for b.
            if (findPair(e.key, e.index) && b->proxy_->registered) sendCollision(*b, *a, point, -normal);
            continue;
        }
        if (e.kind == kEnter) {
            if (pair->entered) continue;
            // Set before sending, so that a callback which removes a collider finds the pair
            // entered and dropPairsOf() sends the matching exit.
            pair->entered = true;
        }
        sendTrigger(e.kind, *a, *b);
        // The first callback may have ended the pair; the other side then got (or gets) an exit instead.
        if (findPair(e.key, e.index) && a->proxy_->registered && b->proxy_->registered) sendTrigger(e.kind, *b, *a);
    }
    events.clear();
}

void PhysicsWorld::Impl::dropPairsOf(Collider& c) {
    // The exits to send, in room of their own for the usual few (the handlers
    // may drop pairs again, so no list of the world's will do); more spill
    // into a list.
    constexpr size_t kRoom = 8;
    Ref<Collider> roomA[kRoom], roomB[kRoom];
    size_t count = 0;
    std::vector<Pair> spill;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a.get() == &c || it->b.get() == &c) {
            if (it->trigger && it->entered) {
                if (count < kRoom) {
                    roomA[count] = it->a;
                    roomB[count++] = it->b;
                } else {
                    spill.push_back(*it);
                }
            }
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < count + spill.size(); ++i) {
        Collider* a = i < count ? roomA[i].get() : spill[i - count].a.get();
        Collider* b = i < count ? roomB[i].get() : spill[i - count].b.get();
        if (!a || !b) continue;
        sendTrigger(kExit, *a, *b);
        sendTrigger(kExit, *b, *a);
    }
}

}  // namespace sl
