#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {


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
    if (gNearWorld && (!gNearWorld->pairAllowedNow(a, b) || gNearWorld->overlapTriggerPair(a, b))) {
        // Forget old points, or a pair switched off (or tested by us) while
        // touching would go on reporting Bullet's last ones.
        if (pair.m_algorithm) {
            // Kept across calls: pairs held apart every step (bundles stacked on
            // the hero) would otherwise allocate the list each time.
            static btManifoldArray manifolds;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's default pools hold 4096 contact manifolds and collision
// algorithms, about 4 MB made and touched for every scene (each level load).
// Box trigger pairs need neither (overlapTriggerPair), so a level keeps a few
// hundred at most; past the pool Bullet allocates, which the allocation-free
// level benchmark would report.
btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

bool samePlace(const Vec3& a, const Vec3& b) { return glm::all(glm::equal(a, b)); }

// A shape is rebuilt (and its body with it) only for a scale change physics
// can feel: a rag-doll bone's lossy scale drifts in the last bits from frame
// to frame as its parents turn, and an exact comparison rebuilt it every step.
constexpr float kScaleTolerance = 1e-4f;  // relative, per axis
bool sameScale(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > kScaleTolerance * std::max(std::abs(a[i]), std::abs(b[i]))) return false;
    return true;
}
bool samePlace(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

// ---- construction -------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s), config(collisionPools()), dispatcher(&config), broadphase(), solver(), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(toBt(PhysicsSettings::get().gravity));
    world.setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher.setNearCallback(nearCallback);
    world.getSolverInfo().m_numIterations = 10;
    rayHits.reserve(256);  // a ray through a whole level crosses far fewer
}

PhysicsWorld::Impl::~Impl() {
    // Components normally unregister on their way out; anything left goes now.
    for (CharacterJoint* j : joints) dropJoint(*j);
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
    for (const auto& p : impl_->pairs) n += p.trigger && p.entered ? 1 : 0;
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
    impl_->dropJointsOf(p.body.get());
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

void PhysicsWorld::addJoint(CharacterJoint& j) {
    auto& p = *j.proxy_;
    if (p.registered) return;
    p.registered = true;
    impl_->joints.push_back(&j);
}

void PhysicsWorld::removeJoint(CharacterJoint& j) {
    auto& p = *j.proxy_;
    if (!p.registered) return;
    p.registered = false;
    impl_->dropJoint(j);
    std::erase(impl_->joints, &j);
}

void PhysicsWorld::Impl::dropJoint(CharacterJoint& j) {
    auto& p = *j.proxy_;
    if (p.constraint) world.removeConstraint(p.constraint.get());
    p.constraint.reset();
    p.a = p.b = nullptr;
}

void PhysicsWorld::Impl::dropJointsOf(const btRigidBody* body) {
    if (!body) return;
    for (CharacterJoint* j : joints)
        if (j->proxy_->a == body || j->proxy_->b == body) dropJoint(*j);
}

void PhysicsWorld::Impl::syncJoints() {
    for (CharacterJoint* j : joints) {
        auto& p = *j->proxy_;
        if (p.ownAt != relinks || (p.own && p.own->pendingDestroy())) {
            p.own = j->gameObject().getComponent<Rigidbody>();
            p.ownAt = relinks;
        }
        Rigidbody* own = p.own;
        Rigidbody* other = j->connectedBody.get();
        btRigidBody* a = own && own->proxy_->registered ? own->proxy_->body.get() : nullptr;
        btRigidBody* b = other && other->proxy_->registered ? other->proxy_->body.get() : nullptr;
        const bool wanted = a && b && a != b && !(own->proxy_->kinematic && other->proxy_->kinematic);
        if (!wanted) {
            dropJoint(*j);
            continue;
        }
        if (p.constraint && p.a == a && p.b == b) continue;
        dropJoint(*j);
        // The joint's frame: at the anchor, its x axis (Bullet's twist axis) along the bone's local y.
        const Transform& t = j->transform();
        const Quat along = t.rotation() * math::angleAxis(90.0f, math::kForward);
        const btTransform joint(toBt(along), toBt(t.transformPoint(j->anchor)));
        const btTransform frameA = a->getWorldTransform().inverse() * joint;
        const btTransform frameB = b->getWorldTransform().inverse() * joint;
        auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        const float swing = glm::radians(std::clamp(j->swingLimit, 0.0f, 179.0f));
        cone->setLimit(swing, swing, glm::radians(std::clamp(j->twistLimit, 0.0f, 179.0f)));
        world.addConstraint(cone.get(), true);
        p.constraint = std::move(cone);
        p.a = a;
        p.b = b;
    }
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

const Rigidbody* PhysicsWorld::Impl::rigOf(const Transform& from) const {
    const Rigidbody* top = nullptr;
    for (const Transform* t = &from; t; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Rigidbody>(); b && b->proxy_->registered) top = b;
    return top;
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
    p.seen = false;
    p.placedInBody = false;
}

void PhysicsWorld::Impl::syncCollider(Collider& c, bool relink) {
    auto& p = *c.proxy_;
    // The body or mover above a collider changes only with the hierarchy or a
    // body's registration; otherwise last sync's answer stands.
    Rigidbody* owner = relink ? findBody(c) : p.owner;
    CharacterController* mover = relink ? (owner ? nullptr : findMover(c)) : p.mover;
    const Collider::ShapeKey key = c.shapeKey();
    const Transform& t = c.transform();
    // Same links, same fields, same placement: nothing to rebuild or move.
    if (!relink && p.seen && p.built.shape && t.changes() == p.seenChanges && c.isTrigger == p.trigger && key == p.key)
        return;
    const bool child = owner && !c.isTrigger && !c.standaloneOnly();
    const Vec3 scale = t.lossyScale();
    const bool changed = !p.built.shape || owner != p.owner || child != p.child || c.isTrigger != p.trigger ||
                         !(key == p.key) || !sameScale(scale, p.scale);
    p.mover = mover;
    if (relink) {
        p.attached = c.attachedRigidbody();
        p.linked = true;
    }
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
    p.seen = true;
    p.seenChanges = t.changes();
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
    dropJointsOf(p.body.get());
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
    p.boxAt.resize(p.children.size());
    p.boxHalf.resize(p.children.size());
    p.boxStep = 0;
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
        c->proxy_->placedInBody = true;
        c->proxy_->placedChanges = c->transform().changes();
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
    p.drag = p.angularDrag = std::numeric_limits<float>::quiet_NaN();  // and the damping
    p.writtenPos = bodyPos;
    p.writtenRot = bodyRot;
    p.writtenLocalPos = t.localPosition();
    p.writtenLocalRot = t.localRotation();
    p.dirty = false;
}

void PhysicsWorld::Impl::syncBody(Rigidbody& b) {
    auto& p = *b.proxy_;
    Transform& t = b.transform();
    const bool same = p.body && !p.dirty && p.seen && t.changes() == p.seenChanges && p.kinematic == b.isKinematic &&
                      p.mass == std::max(b.mass, 1e-4f) && p.freezeRotation == b.freezeRotation &&
                      p.gravity == b.useGravity && p.drag == b.drag && p.angularDrag == b.angularDrag;
    if (same) {
        placeChildren(b);
        return;
    }
    // Before any rebuild, which would take the dragged placement as the body's own.
    if (p.body && !p.kinematic && t.parent() && samePlace(t.localPosition(), p.writtenLocalPos) &&
        samePlace(t.localRotation(), p.writtenLocalRot) &&
        (!samePlace(t.position(), p.writtenPos) || !samePlace(t.rotation(), p.writtenRot))) {
        // Only an ancestor moved: the simulated body stays where physics put it.
        t.setPositionAndRotation(p.writtenPos, p.writtenRot);
        p.writtenPos = t.position();
        p.writtenRot = t.rotation();
        p.writtenLocalPos = t.localPosition();
        p.writtenLocalRot = t.localRotation();
    }
    if (p.dirty || p.kinematic != b.isKinematic || p.mass != std::max(b.mass, 1e-4f) ||
        p.freezeRotation != b.freezeRotation)
        rebuildBody(b);
    btRigidBody& body = *p.body;
    if (p.gravity != b.useGravity) {
        p.gravity = b.useGravity;
        body.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }
    // Per-second drag as Bullet's per-step damping factor.
    const float dt = Time::fixedDeltaTime();
    auto damping = [dt](float drag) {
        return drag <= 0.0f ? 0.0f : std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    if (p.drag != b.drag || p.angularDrag != b.angularDrag) {
        body.setDamping(damping(b.drag), damping(b.angularDrag));
        p.drag = b.drag;
        p.angularDrag = b.angularDrag;
    }

    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (!samePlace(pos, p.writtenPos) || !samePlace(rot, p.writtenRot)) {
        btTransform bt(toBt(rot), toBt(pos));
        body.setWorldTransform(bt);
        if (!p.kinematic) body.setInterpolationWorldTransform(bt);
        p.writtenPos = pos;
        p.writtenRot = rot;
        p.writtenLocalPos = t.localPosition();
        p.writtenLocalRot = t.localRotation();
        if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
    }
    placeChildren(b);
    p.seen = true;
    p.seenChanges = t.changes();
}

void PhysicsWorld::Impl::placeChildren(Rigidbody& b) {
    // Children moved within the body (animated parts) move their child shapes.
    auto& p = *b.proxy_;
    if (p.children.empty()) return;
    const Transform& t = b.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const Quat inv = glm::inverse(rot);
    bool moved = false;
    for (Collider* c : p.children) {
        auto& cp = *c->proxy_;
        if (cp.placedInBody && c->transform().changes() == cp.placedChanges) continue;
        Vec3 cpos;
        Quat crot;
        shapePlacement(*c, cpos, crot);
        cp.placedInBody = true;
        cp.placedChanges = c->transform().changes();
        const Vec3 rel = cpos - pos;
        if (samePlace(rel, cp.placedPos) && samePlace(crot, cp.placedRot)) continue;
        cp.placedPos = rel;
        cp.placedRot = crot;
        p.compound->updateChildTransform(cp.childIndex, btTransform(toBt(inv * crot), toBt(inv * rel)), true);
        moved = true;
    }
    // The step refreshes only simulated bodies' bounds (DynamicsWorld).
    if (moved && p.body && p.body->getBroadphaseHandle()) world.updateSingleAabb(p.body.get());
}

void PhysicsWorld::Impl::syncAll() {
    // Colliders first: they mark the bodies whose compound must be rebuilt.
    const bool relink = structureDirty || linkedVersion != scene.hierarchyVersion();
    if (relink) ++relinks;
    for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i], relink);
    linkedVersion = scene.hierarchyVersion();
    if (relink)
        for (Rigidbody* b : bodies) b->proxy_->rig = rigOf(b->transform());
    for (Rigidbody* b : bodies) syncBody(*b);
    structureDirty = false;
    syncFrame = Time::frameCount();
    syncFixedTime = Time::fixedTime();
    syncInStep = Time::inFixedStep();
}

void PhysicsWorld::Impl::syncIfStale() {
    if (structureDirty || syncFrame != Time::frameCount() || syncFixedTime != Time::fixedTime() ||
        syncInStep != Time::inFixedStep())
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
    // Sorted by depth, then registration order (the index), into a reused buffer.
    auto& order = writeOrder;
    order.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* b = bodies[i];
        if (b->proxy_->kinematic) continue;
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        order.push_back({depth, i, b});
    }
    std::sort(order.begin(), order.end(), [](const WriteEntry& x, const WriteEntry& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    });
    for (auto& [depth, index, b] : order) {
        const btTransform& t = b->proxy_->body->getWorldTransform();
        b->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    }
    // Keep what the transforms really hold, so float round trips are not taken for moves.
    for (auto& [depth, index, b] : order) {
        b->proxy_->writtenPos = b->transform().position();
        b->proxy_->writtenRot = b->transform().rotation();
        b->proxy_->writtenLocalPos = b->transform().localPosition();
        b->proxy_->writtenLocalRot = b->transform().localRotation();
    }
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& w = *impl_;
    w.syncAll();
    w.syncJoints();
    w.applyPendingMotion();
    gNearWorld = &w;
    w.triggerTouches.clear();
    ++w.stepSerial;
    w.world.stepSimulation(dt, 0, dt);
    gNearWorld = nullptr;
    w.writeBack();
    w.deliverContacts();
    // Bodies written back; queries in the rest of this tick see them without another sync.
    w.syncFrame = Time::frameCount();
    w.syncFixedTime = Time::fixedTime();
    w.syncInStep = Time::inFixedStep();
}

}  // namespace sl
