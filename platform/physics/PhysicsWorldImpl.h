// Internal to the physics layer: the Bullet side of colliders, bodies and the
// world. Included only by platform/physics sources.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"

namespace sl {

class Scene;
class CharacterController;

namespace detail {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

// Stored as the user pointer of every Bullet object: a standalone collider or a body's compound.
struct ObjectTag {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

struct ColliderProxy {
    ObjectTag tag;
    bool registered = false;
    std::uint64_t serial = 0;  // registration order: stable ordering for pairs and overlap results
    Collider::BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // when standalone
    Rigidbody* owner = nullptr;               // attached body at the last sync
    CharacterController* mover = nullptr;     // mover on this object or above, when no body
    bool child = false;                       // a child shape of owner's compound
    int childIndex = -1;
    Collider::ShapeKey key;
    Vec3 scale{1.0f};
    bool trigger = false;
    Vec3 placedPos{0.0f};
    Quat placedRot{1, 0, 0, 0};
    bool placed = false;
};

struct BodyProxy {
    ObjectTag tag;
    bool registered = false;
    bool dirty = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;
    bool kinematic = false;
    float mass = 1.0f;
    bool gravity = true;
    bool freezeRotation = false;
    Vec3 writtenPos{0.0f};
    Quat writtenRot{1, 0, 0, 0};
    Vec3 force{0.0f};
    Vec3 impulse{0.0f};
    Vec3 velocityChange{0.0f};
    bool hasVelocity = false;
    Vec3 velocity{0.0f};
    bool hasAngular = false;
    Vec3 angular{0.0f};
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s);
    ~Impl();

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Collider*> colliders;  // registered, in serial order
    std::vector<Rigidbody*> bodies;
    std::uint64_t nextSerial = 1;
    bool structureDirty = true;
    long syncFrame = -1;
    double syncFixedTime = -1.0;
    bool syncInStep = false;

    struct Pair {
        Ref<Collider> a, b;  // a has the lower serial
        bool trigger = false;
        bool entered = false;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f};  // from b toward a
        float depth = 1e30f;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::map<PairKey, Pair> pairs;

    // Structure and transforms.
    void syncAll();
    void syncIfStale();
    void syncCollider(Collider& c);
    void rebuildBody(Rigidbody& b);
    void syncBody(Rigidbody& b);
    void placeStandalone(Collider& c, bool force);
    void detachCollider(Collider& c);
    Rigidbody* findBody(const Collider& c) const;
    CharacterController* findMover(const Collider& c) const;
    void applyPendingMotion();
    void writeBack();

    // Contacts.
    void collectPairs(std::map<PairKey, Pair>& out);
    void deliverContacts();
    void dropPairsOf(Collider& c);
    void sendTrigger(int kind, Collider& self, Collider& other);
    void sendCollision(Collider& self, Collider& other, const Vec3& point, const Vec3& normal);

    // Filtering shared by contacts and queries.
    const detail::ObjectTag* tagOf(const btCollisionObject* o) const {
        return static_cast<const detail::ObjectTag*>(o->getUserPointer());
    }
    Collider* resolve(const btCollisionObject* o, int childIndex) const;
    int layerOf(const btCollisionObject* o) const;
    bool isMoving(const btCollisionObject* o) const;
    const void* ownerKey(const btCollisionObject* o) const;
    bool pairPossible(const btCollisionObject* a, const btCollisionObject* b) const;
    bool pairAllowedNow(const btCollisionObject* a, const btCollisionObject* b) const;
    bool collidesNow(const Collider& c) const;
    bool isDynamicSide(const Collider& c) const;

    // World placement of a collider's shape centre.
    static void shapePlacement(const Collider& c, Vec3& pos, Quat& rot);
};

}  // namespace sl
