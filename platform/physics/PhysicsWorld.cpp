#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {

// Solid pairs count as touching within this gap (Bullet keeps points a little
// before contact); trigger pairs only when they really overlap.
constexpr float kSolidTouchGap = 0.01f;
constexpr float kTriggerTouchGap = 0.0f;

enum TriggerKind { kEnter, kStay, kExit };

const bool registered = [] {
    registerSceneService(100, [](Scene& s) { return std::make_unique<PhysicsWorld>(s); });
    return true;
}();

// Keeps pairs that can never report out of the broadphase (static against static,
// colliders of one body); layer and enable checks are redone every step.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return world.pairPossible(a, b);
    }
    const PhysicsWorld::Impl& world;
};

PhysicsWorld::Impl* gNearWorld = nullptr;  // the world whose step is running (one at a time, no threads)

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (gNearWorld && !gNearWorld->pairAllowedNow(a, b)) {
        // Forget old points, or a pair switched off while touching would go on reporting.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool samePlace(const Vec3& a, const Vec3& b) { return glm::all(glm::equal(a, b)); }
bool samePlace(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

// ---- construction -------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s), config(), dispatcher(&config), broadphase(), solver(), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(toBt(PhysicsSettings::get().gravity));
    world.setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher.setNearCallback(nearCallback);
    world.getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::Impl::~Impl() {
    // Components normally unregister on their way out; anything left goes now.
    for (Collider* c : colliders) detachCollider(*c);
    for (Rigidbody* b : bodies)
        if (b->proxy_->body) world.removeRigidBody(b->proxy_->body.get());
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) { return *scene.service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::current() {
    Scene* s = Scene::current();
    return s ? s->service<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::triggerPairCount() const {
    int n = 0;
    for (auto& [k, p] : impl_->pairs) n += p.trigger && p.entered ? 1 : 0;
    return n;
}

// ---- registration --------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    auto& p = *c.proxy_;
    if (p.registered) return;
    p.registered = true;
    p.serial = impl_->nextSerial++;
    p.tag.collider = &c;
    impl_->colliders.push_back(&c);
    impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto& p = *c.proxy_;
    if (!p.registered) return;
    p.registered = false;
    impl_->detachCollider(c);
    std::erase(impl_->colliders, &c);
    impl_->structureDirty = true;
    impl_->dropPairsOf(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    auto& p = *b.proxy_;
    if (p.registered) return;
    p.registered = true;
    p.dirty = true;
    p.tag.body = &b;
    impl_->bodies.push_back(&b);
    impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    auto& p = *b.proxy_;
    if (!p.registered) return;
    p.registered = false;
    if (p.body) {
        if (p.body->isInWorld()) impl_->world.removeRigidBody(p.body.get());
        p.body.reset();
    }
    // Its colliders (child shapes and its own trigger volumes) are rebuilt as static
    // at the next sync; none may keep pointing at this body meanwhile.
    for (Collider* c : impl_->colliders)
        if (c->proxy_->owner == &b) {
            c->proxy_->child = false;
            impl_->detachCollider(*c);
        }
    p.compound.reset();
    p.children.clear();
    std::erase(impl_->bodies, &b);
    impl_->structureDirty = true;
}

// ---- sync ----------------------------------------------------------------------

void PhysicsWorld::Impl::shapePlacement(const Collider& c, Vec3& pos, Quat& rot) {
    const Transform& t = c.transform();
    const Vec3 offset = c.localCenter() * t.lossyScale();
    if (c.isMover()) {
        pos = t.position() + offset;  // movers stay upright
        rot = Quat(1, 0, 0, 0);
    } else {
        rot = t.rotation();
        pos = t.position() + rot * offset;
    }
}

Rigidbody* PhysicsWorld::Impl::findBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Rigidbody>(); b && b->proxy_->registered) return b;
    return nullptr;
}

CharacterController* PhysicsWorld::Impl::findMover(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* m = t->gameObject().getComponent<CharacterController>(); m && m->proxy_->registered) return m;
    return nullptr;
}

void PhysicsWorld::Impl::detachCollider(Collider& c) {
    auto& p = *c.proxy_;
    if (p.child && p.owner) p.owner->proxy_->dirty = true;
    if (p.object) {
        world.removeCollisionObject(p.object.get());
        p.object.reset();
    }
    p.built = {};
    p.child = false;
    p.childIndex = -1;
    p.owner = nullptr;
    p.placed = false;
}

void PhysicsWorld::Impl::syncCollider(Collider& c) {
    auto& p = *c.proxy_;
    Rigidbody* owner = findBody(c);
    CharacterController* mover = owner ? nullptr : findMover(c);
    const bool child = owner && !c.isTrigger && !c.standaloneOnly();
    const Collider::ShapeKey key = c.shapeKey();
    const Vec3 scale = c.transform().lossyScale();
    const bool changed = !p.built.shape || owner != p.owner || child != p.child || c.isTrigger != p.trigger ||
                         !(key == p.key) || !samePlace(scale, p.scale);
    p.mover = mover;
    if (changed) {
        detachCollider(c);
        p.owner = owner;
        p.child = child;
        p.key = key;
        p.scale = scale;
        p.trigger = c.isTrigger;
        p.built = c.buildShape(scale);
        if (child) {
            owner->proxy_->dirty = true;
        } else {
            p.object = std::make_unique<btCollisionObject>();
            p.object->setCollisionShape(p.built.shape.get());
            p.object->setUserPointer(&p.tag);
            int flags = 0;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (owner || mover || c.isMover()) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                p.object->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                flags |= btCollisionObject::CF_STATIC_OBJECT;
            }
            p.object->setCollisionFlags(flags);
            placeStandalone(c, true);
            world.addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
    } else if (!child) {
        placeStandalone(c, false);
    }
}

void PhysicsWorld::Impl::placeStandalone(Collider& c, bool force) {
    auto& p = *c.proxy_;
    if (!p.object) return;
    Vec3 pos;
    Quat rot;
    shapePlacement(c, pos, rot);
    if (!force && p.placed && samePlace(pos, p.placedPos) && samePlace(rot, p.placedRot)) return;
    p.placedPos = pos;
    p.placedRot = rot;
    p.placed = true;
    btTransform t(toBt(rot), toBt(pos));
    p.object->setWorldTransform(t);
    p.object->setInterpolationWorldTransform(t);
    if (p.object->getBroadphaseHandle()) world.updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::rebuildBody(Rigidbody& b) {
    auto& p = *b.proxy_;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (p.body) {
        // A kinematic body's velocity is Bullet's estimate from its last move (a pooled
        // projectile jumping to the muzzle): a body let go starts at rest instead.
        if (!p.kinematic) {
            linear = p.body->getLinearVelocity();
            angular = p.body->getAngularVelocity();
        }
        world.removeRigidBody(p.body.get());
        p.body.reset();
    }
    p.children.clear();
    for (Collider* c : colliders)
        if (c->proxy_->owner == &b && c->proxy_->child) p.children.push_back(c);

    const Transform& t = b.transform();
    const Vec3 bodyPos = t.position();
    const Quat bodyRot = t.rotation();
    const Quat inv = glm::inverse(bodyRot);
    p.compound = std::make_unique<btCompoundShape>(true, int(p.children.size()));
    for (size_t i = 0; i < p.children.size(); ++i) {
        Collider* c = p.children[i];
        Vec3 pos;
        Quat rot;
        shapePlacement(*c, pos, rot);
        btTransform local(toBt(inv * rot), toBt(inv * (pos - bodyPos)));
        p.compound->addChildShape(local, c->proxy_->built.shape.get());
        c->proxy_->childIndex = int(i);
        c->proxy_->placedPos = pos - bodyPos;
        c->proxy_->placedRot = rot;
    }
    p.kinematic = b.isKinematic;
    p.mass = std::max(b.mass, 1e-4f);
    p.freezeRotation = b.freezeRotation;
    const float mass = p.kinematic ? 0.0f : p.mass;
    btVector3 inertia(0, 0, 0);
    if (!p.kinematic && !p.freezeRotation) {
        if (p.children.empty()) inertia.setValue(p.mass * 0.1f, p.mass * 0.1f, p.mass * 0.1f);
        else p.compound->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.compound.get(), inertia);
    info.m_startWorldTransform = btTransform(toBt(bodyRot), toBt(bodyPos));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    p.body = std::make_unique<btRigidBody>(info);
    p.body->setUserPointer(&p.tag);
    p.body->forceActivationState(DISABLE_DEACTIVATION);
    if (p.kinematic) {
        p.body->setCollisionFlags(p.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        p.body->setLinearVelocity(linear);
        p.body->setAngularVelocity(angular);
    }
    p.body->setFlags(p.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(p.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    p.gravity = !b.useGravity;  // forces the gravity update in syncBody
    p.writtenPos = bodyPos;
    p.writtenRot = bodyRot;
    p.dirty = false;
}

void PhysicsWorld::Impl::syncBody(Rigidbody& b) {
    auto& p = *b.proxy_;
    if (p.dirty || p.kinematic != b.isKinematic || p.mass != std::max(b.mass, 1e-4f) ||
        p.freezeRotation != b.freezeRotation)
        rebuildBody(b);
    btRigidBody& body = *p.body;
    if (p.gravity != b.useGravity) {
        p.gravity = b.useGravity;
        body.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }
    // Per-second drag as Bullet's per-step damping factor.
    const float dt = Time::fixedDeltaTime;
    auto damping = [dt](float drag) {
        return drag <= 0.0f ? 0.0f : std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    body.setDamping(damping(b.drag), damping(b.angularDrag));

    const Transform& t = b.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (!samePlace(pos, p.writtenPos) || !samePlace(rot, p.writtenRot)) {
        btTransform bt(toBt(rot), toBt(pos));
        body.setWorldTransform(bt);
        if (!p.kinematic) body.setInterpolationWorldTransform(bt);
        p.writtenPos = pos;
        p.writtenRot = rot;
        if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
    }
    // Children moved within the body (animated parts) move their child shapes.
    const Quat inv = glm::inverse(rot);
    for (Collider* c : p.children) {
        Vec3 cpos;
        Quat crot;
        shapePlacement(*c, cpos, crot);
        const Vec3 rel = cpos - pos;
        if (samePlace(rel, c->proxy_->placedPos) && samePlace(crot, c->proxy_->placedRot)) continue;
        c->proxy_->placedPos = rel;
        c->proxy_->placedRot = crot;
        p.compound->updateChildTransform(c->proxy_->childIndex, btTransform(toBt(inv * crot), toBt(inv * rel)), true);
    }
}

void PhysicsWorld::Impl::syncAll() {
    // Colliders first: they mark the bodies whose compound must be rebuilt.
    for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
    for (Rigidbody* b : bodies) syncBody(*b);
    structureDirty = false;
    syncFrame = Time::frameCount;
    syncFixedTime = Time::fixedTime;
    syncInStep = Time::inFixedStep;
}

void PhysicsWorld::Impl::syncIfStale() {
    if (structureDirty || syncFrame != Time::frameCount || syncFixedTime != Time::fixedTime ||
        syncInStep != Time::inFixedStep)
        syncAll();
}

void PhysicsWorld::syncTransforms() { impl_->syncAll(); }

void PhysicsWorld::Impl::applyPendingMotion() {
    for (Rigidbody* b : bodies) {
        auto& p = *b->proxy_;
        btRigidBody& body = *p.body;
        if (p.kinematic) {
            p.force = p.impulse = p.velocityChange = Vec3(0.0f);
            p.hasVelocity = p.hasAngular = false;
            continue;
        }
        if (p.hasVelocity) body.setLinearVelocity(toBt(p.velocity));
        if (p.hasAngular) body.setAngularVelocity(toBt(p.angular));
        if (!math::isZero(p.impulse)) body.applyCentralImpulse(toBt(p.impulse));
        if (!math::isZero(p.velocityChange)) body.setLinearVelocity(body.getLinearVelocity() + toBt(p.velocityChange));
        if (!math::isZero(p.force)) body.applyCentralForce(toBt(p.force));
        p.force = p.impulse = p.velocityChange = Vec3(0.0f);
        p.hasVelocity = p.hasAngular = false;
    }
}

void PhysicsWorld::Impl::writeBack() {
    // Parents first: a rag doll's limbs are bodies under the torso's body, and each
    // limb's own pose must win over the move its parent's write gave it.
    std::vector<std::pair<int, Rigidbody*>> order;
    for (Rigidbody* b : bodies) {
        if (b->proxy_->kinematic) continue;
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        order.emplace_back(depth, b);
    }
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        const btTransform& t = b->proxy_->body->getWorldTransform();
        b->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    }
    // Keep what the transforms really hold, so float round trips are not taken for moves.
    for (auto& [depth, b] : order) {
        b->proxy_->writtenPos = b->transform().position();
        b->proxy_->writtenRot = b->transform().rotation();
    }
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& w = *impl_;
    w.syncAll();
    w.applyPendingMotion();
    gNearWorld = &w;
    w.world.stepSimulation(dt, 0, dt);
    gNearWorld = nullptr;
    w.writeBack();
    w.deliverContacts();
    // Bodies written back; queries in the rest of this tick see them without another sync.
    w.syncFrame = Time::frameCount;
    w.syncFixedTime = Time::fixedTime;
    w.syncInStep = Time::inFixedStep;
}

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
    for (const btCollisionObject* o : {a, b}) {
        const auto* tag = tagOf(o);
        if (tag->body && !tag->body->detectCollisions) return false;
        if (tag->collider && !collidesNow(*tag->collider)) return false;
    }
    return PhysicsSettings::get().layersCollide(layerOf(a), layerOf(b));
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
