/*
 * Moves an upright capsule through the physics world by sweeping and sliding, without a dynamic
 * body. The component's move() checks that a move is due and hands it to
 * PhysicsWorld::moveCharacter, which pushes the capsule out of overlaps, sweeps and slides it,
 * pushes it out again and then writes the result to both the Transform and the collision object.
 * Both Bullet callbacks share the filter blocks(), so sweeps and overlap tests agree on what is an
 * obstacle.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace sl {

using detail::toBt;
using detail::toVec;

SL_REGISTER(CharacterController) {
    c.inherit<Collider>();
    c.field("radius", &CharacterController::radius);
    c.field("height", &CharacterController::height);
    c.field("center", &CharacterController::center);
    c.field("skinWidth", &CharacterController::skinWidth);
    c.field("slopeLimit", &CharacterController::slopeLimit);
    c.field("minMoveDistance", &CharacterController::minMoveDistance);
    c.op("Move", &CharacterController::move);
    c.property("isGrounded", "bool", [](const CharacterController& m) { return Json(m.isGrounded()); });
}

// The skin, slope limit and minimum move are left out because buildShape does not read them.
Collider::ShapeKey CharacterController::shapeKey() const { return {{radius, height, center.x, center.y, center.z}}; }

Collider::BuiltShape CharacterController::buildShape(const Vec3& s) const {
    const Vec3 a = glm::abs(s);
    // The capsule's axis is y, so only the x and z scales widen it.
    const float r = std::max(1e-3f, std::abs(radius) * std::max(a.x, a.z));
    const float cylinder = std::max(0.0f, std::abs(height) * a.y - 2.0f * r);
    return {std::make_unique<btCapsuleShape>(r, cylinder), nullptr, nullptr};
}

// A skipped move returns the flags of the last one and leaves the velocity as it was. The velocity
// comes from the distance really covered, so a blocked move reads slower than the one asked for.
int CharacterController::move(const Vec3& displacement) {
    if (!proxy_ || !isActiveAndEnabled()) return flags_;
    if (glm::length(displacement) < minMoveDistance) return flags_;
    const Vec3 before = worldCenter();
    flags_ = PhysicsWorld::of(gameObject().scene()).moveCharacter(*this, displacement);
    velocity_ = Time::deltaTime() > 0.0f ? (worldCenter() - before) / Time::deltaTime() : Vec3(0.0f);
    return flags_;
}

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxPushes = 4;
constexpr float kPenetrationSlop = 1e-4f;

// What blocks a mover: solid, enabled colliders on layers it collides with, not its own.
bool blocks(const PhysicsWorld::Impl& w, const btCollisionObject* self, int layer, const btCollisionObject* other) {
    if (other == self) return false;
    const auto* tag = w.tagOf(other);
    if (!tag) return false;
    // A tag without a collider stands for a whole body, which is judged by its detectCollisions
    // switch instead.
    if (tag->collider) {
        const auto& p = *tag->collider->proxy_;
        if (p.trigger || !w.collidesNow(*tag->collider)) return false;
        if (p.mover == static_cast<const detail::ObjectTag*>(self->getUserPointer())->collider) return false;
    } else if (!tag->body->detectCollisions) {
        return false;
    }
    return PhysicsSettings::get().layersCollide(layer, w.layerOf(other));
}

struct MoverSweep : btCollisionWorld::ClosestConvexResultCallback {
    // The direction is normalised, so the ends must differ; moveCharacter stops before sweeping
    // lengths under 1e-5.
    MoverSweep(const PhysicsWorld::Impl& w, const btCollisionObject* mover, int moverLayer, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(mover), layer(moverLayer), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Returning the fraction unchanged discards the hit and lets the sweep go on to surfaces
    // further along.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move along or away from do not stop us (grazing a wall we already slid onto).
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    int layer;
    btVector3 dir;
};

// Keeps only the deepest contact. Distances are negative in overlap and `deepest` starts at 0, so
// contacts that merely come near are ignored.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsWorld::Impl& w, const btCollisionObject* mover, int moverLayer)
        : world(w), self(mover), layer(moverLayer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, self, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = float(cp.getDistance());
        if (d < deepest) {
            deepest = d;
            // m_normalWorldOnB points from B toward A; turn it to point away from the obstacle.
            push = w0->getCollisionObject() == self ? toVec(cp.m_normalWorldOnB) : -toVec(cp.m_normalWorldOnB);
        }
        return 0;
    }
    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    int layer;
    float deepest = 0.0f;
    Vec3 push{0.0f};
};

// With a 45 degree limit cosSlope is about 0.707: ground tilted 30 degrees has normal.y 0.866 and
// counts as below, a vertical wall has 0 and counts as sides.
int classify(const Vec3& normal, float cosSlope) {
    if (normal.y >= cosSlope) return CollidedBelow;
    if (normal.y <= -cosSlope) return CollidedAbove;
    return CollidedSides;
}

}  // namespace

int PhysicsWorld::moveCharacter(CharacterController& mover, const Vec3& displacement) {
    Impl& w = *impl_;
    w.syncIfStale();
    auto& p = *mover.proxy_;
    if (!p.object) return CollidedNone;
    btCollisionObject* self = p.object.get();
    // Holds because buildShape makes a capsule, and convexSweepTest takes only convex shapes.
    auto* shape = static_cast<btConvexShape*>(p.built.shape.get());
    const int layer = mover.gameObject().layer;
    const float skin = std::max(0.0f, mover.skinWidth);
    const float cosSlope = std::cos(std::clamp(mover.slopeLimit, 0.0f, 90.0f) * math::kDegToRad);
    int flags = CollidedNone;

    // Code may have moved the object since the last sync (the hero is put back on y = 0 every frame).
    w.placeStandalone(mover, false);
    // The capsule's centre in the world, not the object's origin; the two are reconciled at the
    // end.
    Vec3 pos = p.placedPos;
    auto placeAt = [&](const Vec3& at) {
        // The capsule stays upright whatever the object's rotation.
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    };
    // Resolves one contact per pass, as leaving one obstacle may enter another. An overlap of 0.02
    // moves the capsule 0.0201, just clear of the surface; overlaps under 0.0001 are left alone so
    // that resting contact does not cause jitter.
    auto depenetrate = [&] {
        for (int i = 0; i < kMaxPushes; ++i) {
            placeAt(pos);
            PenetrationCallback cb(w, self, layer);
            w.world.contactTest(self, cb);
            if (cb.deepest > -kPenetrationSlop) break;
            pos += cb.push * (-cb.deepest + kPenetrationSlop);
            flags |= classify(cb.push, cosSlope);
        }
    };

    depenetrate();
    Vec3 remaining = displacement;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-5f) break;
        const Vec3 dir = remaining / length;
        const btVector3 from = toBt(pos), to = toBt(pos + remaining);
        MoverSweep cb(w, self, layer, from, to);
        w.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        const Vec3 normal = glm::normalize(toVec(cb.m_hitNormalWorld));
        flags |= classify(normal, cosSlope);
        // Stop skinWidth short of the surface (measured along its normal), then slide the rest along it.
        const float hitDistance = float(cb.m_closestHitFraction) * length;
        // The skin is a distance along the normal, so a slanted approach backs off further along
        // the path: a skin of 0.08 costs 0.08 head on but about 0.113 at 45 degrees. The lower
        // bound keeps the division finite when grazing, and the clamp below keeps the capsule from
        // moving backwards.
        const float approach = std::max(-glm::dot(dir, normal), 1e-3f);
        const float travel = std::clamp(hitDistance - skin / approach, 0.0f, length);
        pos += dir * travel;
        Vec3 rest = dir * (length - travel);
        // Removes the part that points into the surface: a rest of (1, -1, 0) on flat ground
        // becomes (1, 0, 0).
        rest -= normal * glm::dot(rest, normal);
        remaining = rest;
    }
    // Catches overlaps left by the slides and may add flags of its own.
    depenetrate();
    placeAt(pos);

    // Move the object so that its capsule centre lands on pos.
    Transform& t = mover.transform();
    // Shifts by a difference, since `center` can set the capsule apart from the object's origin.
    t.setPosition(t.position() + (pos - mover.worldCenter()));
    Vec3 placed;
    Quat rot;
    // Read back from the moved Transform, so the recorded placement matches what the object now
    // has.
    Impl::shapePlacement(mover, placed, rot);
    p.placedPos = placed;
    p.placedRot = rot;
    p.placed = true;
    btTransform bt(btQuaternion::getIdentity(), toBt(placed));
    self->setWorldTransform(bt);
    self->setInterpolationWorldTransform(bt);
    // Refreshes the broadphase bounds at once, so queries made before the next step find the mover
    // in its new place.
    w.world.updateSingleAabb(self);
    return flags;
}

}  // namespace sl
