#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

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
    // Pushes not yet taken in die with the body: an object deactivated and
    // activated again in one frame (a pooled projectile relaunched) starts clean.
    p.force = p.impulse = p.velocityChange = Vec3(0.0f);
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

}  // namespace sl
