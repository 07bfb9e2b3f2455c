// Internal to the physics layer: the Bullet side of colliders, bodies and the
// world. Included only by platform/physics sources.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"

namespace sl {

class Scene;
class CharacterController;
class CharacterJoint;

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
    Rigidbody* attached = nullptr;            // attachedRigidbody() at the last relink
    bool linked = false;                      // attached is set
    bool child = false;                       // a child shape of owner's compound
    int childIndex = -1;
    Collider::ShapeKey key;
    Vec3 scale{1.0f};
    bool trigger = false;
    Vec3 placedPos{0.0f};
    Quat placedRot{1, 0, 0, 0};
    bool placed = false;
    // Transform::changes() when last synced (seen) and when last placed in
    // its body's compound (placedChanges): unchanged, nothing to look at.
    bool seen = false;
    std::uint32_t seenChanges = 0;
    bool placedInBody = false;
    std::uint32_t placedChanges = 0;
    // The box of a standalone trigger test, placed once per step (stepSerial).
    std::uint64_t boxStep = 0;
    bool boxOk = false;  // the shape is a box
    btTransform boxAt;
    btVector3 boxHalf;
};

// The boxes a standalone collider's queries meet instead of its triangles
// (MeshCollider::boxes), or nullptr.
inline const btCompoundShape* queryBoxesOf(const btCollisionObject& o) {
    const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
    if (!tag || !tag->collider || !tag->collider->proxy_) return nullptr;
    return static_cast<const btCompoundShape*>(tag->collider->proxy_->built.queryBoxes.get());
}

struct BodyProxy {
    ObjectTag tag;
    bool registered = false;
    bool dirty = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;
    const Rigidbody* rig = nullptr;  // topmost body at or above it (itself at the top), at the last relink
    bool kinematic = false;
    float mass = 1.0f;
    bool gravity = true;
    bool freezeRotation = false;
    Vec3 writtenPos{0.0f};
    Quat writtenRot{1, 0, 0, 0};
    // The transform's local placement after the last write-back: when only an
    // ancestor moved since, a simulated body keeps its place in the world.
    Vec3 writtenLocalPos{0.0f};
    Quat writtenLocalRot{1, 0, 0, 0};
    Vec3 force{0.0f};
    Vec3 impulse{0.0f};
    Vec3 velocityChange{0.0f};
    bool hasVelocity = false;
    Vec3 velocity{0.0f};
    bool hasAngular = false;
    Vec3 angular{0.0f};
    bool seen = false;  // Transform::changes() at the last sync, as for colliders
    std::uint32_t seenChanges = 0;
    // The boxes of its compound for trigger tests, placed once per step;
    // sized when the compound is built, so a step never allocates them.
    std::uint64_t boxStep = 0;
    bool boxesOk = false;  // every child a box
    std::vector<btTransform> boxAt;
    std::vector<btVector3> boxHalf;
    // The drags last turned into Bullet's damping; NaN until then (and for a new body).
    float drag = std::numeric_limits<float>::quiet_NaN(), angularDrag = std::numeric_limits<float>::quiet_NaN();
};

struct JointProxy {
    bool registered = false;
    Rigidbody* own = nullptr;     // the body on the joint's object, found at relink number ownAt
    std::uint64_t ownAt = ~std::uint64_t(0);
    std::unique_ptr<btTypedConstraint> constraint;
    const btRigidBody* a = nullptr;  // the bodies it was built between
    const btRigidBody* b = nullptr;
};

// Bullet recomputes the bounds of every active object each step. Ours are
// never asleep, and static and kinematic ones (walls, animated bones, the
// hero's capsule) move only through the sync or the mover, which refresh
// their bounds as they place them: the step recomputes the simulated bodies'
// only. The others are handed their bounds unchanged, which keeps them in the
// broadphase's moving set: left out, it would move them to its fixed set and
// back (allocating nodes) whenever they stand still for a step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isActive()) continue;
            btBroadphaseProxy* h = o->getBroadphaseHandle();
            if (!o->isStaticOrKinematicObject()) updateSingleAabb(o);
            else if (h) m_broadphasePairCache->setAabb(h, h->m_aabbMin, h->m_aabbMax, m_dispatcher1);
        }
    }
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
    detail::DynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Collider*> colliders;  // registered, in serial order
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    struct WriteEntry {
        int depth;
        size_t index;
        Rigidbody* body;
    };
    std::vector<WriteEntry> writeOrder;  // reused by writeBack
    // Reused by overlapSphere (queries never nest).
    std::vector<const btCollisionObject*> overlapCandidates;
    std::vector<Collider*> overlapFound;
    // Reused by raycastAll: every hit along the ray, then one per collider.
    struct RayHitRecord {
        Collider* collider;
        float fraction;
        Vec3 normal;
    };
    std::vector<RayHitRecord> rayHits;
    std::uint64_t nextSerial = 1;
    struct RecordedQuery {
        enum Kind { kRay, kRayAll, kSphereCast, kOverlap } kind;
        Vec3 origin, direction;
        float radius, maxDistance;
        Layers::Mask mask;
        bool hitTriggers;
        int capacity;
    };
    bool recording = false;
    std::vector<RecordedQuery> recorded;
    std::vector<RaycastHit> replayHits;  // answers of replayed queries, thrown away
    std::vector<Collider*> replayFound;
    bool structureDirty = true;
    std::uint64_t linkedVersion = 0;  // scene hierarchy version the colliders' owners were found at
    std::uint64_t relinks = 0;        // syncs that looked the links up again
    long syncFrame = -1;
    double syncFixedTime = -1.0;
    bool syncInStep = false;

    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        PairKey key;         // the two serials, lower first
        int order = 0;       // arrival while collecting: the first contact point wins ties
        Ref<Collider> a, b;  // a has the lower serial
        bool trigger = false;
        bool entered = false;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f};  // from b toward a
        float depth = 1e30f;
    };
    std::vector<Pair> pairs;  // touching pairs, sorted by key

    // Buffers reused by every step, so contact delivery does not allocate in play.
    struct Event {
        PairKey key;
        int kind;      // enter / stay for triggers, -1 for a solid enter
        size_t index;  // where the pair was in `pairs` when the event was made
    };
    std::vector<Pair> pairsNow, pairsBefore, pairExits;
    std::vector<Event> events;
    // Receivers of one callback round, one list per nesting level: a callback
    // may end other pairs, whose exits are delivered inside it.
    // Plain pointers: a component destroyed in a callback is only marked
    // (pendingDestroy) until the end of the frame, so none is freed meanwhile.
    std::vector<std::vector<Component*>> receivers;
    int receiverDepth = 0;
    Pair* findPair(const PairKey& key);
    // findPair, looking first where the pair was (callbacks rarely remove pairs).
    Pair* findPair(const PairKey& key, size_t hint);

    // Structure and transforms.
    void syncAll();
    void syncIfStale();
    void syncCollider(Collider& c, bool relink);
    void rebuildBody(Rigidbody& b);
    void syncBody(Rigidbody& b);
    void placeChildren(Rigidbody& b);
    void placeStandalone(Collider& c, bool force);
    void detachCollider(Collider& c);
    Rigidbody* findBody(const Collider& c) const;
    CharacterController* findMover(const Collider& c) const;
    // The topmost registered body at or above `t`: the rig a part belongs to.
    const Rigidbody* rigOf(const Transform& t) const;
    void applyPendingMotion();
    void writeBack();

    // Joints: built, kept or dropped to match their bodies (after the body sync).
    void syncJoints();
    void dropJoint(CharacterJoint& j);
    void dropJointsOf(const btRigidBody* body);

    // Contacts.
    // Trigger pairs of boxes are tested here instead of by Bullet (see
    // BoxOverlap.h): true when this pair was, its touching parts recorded in
    // triggerTouches for collectPairs.
    struct TriggerTouch {
        const btCollisionObject* o0;
        int index0;  // child of a body's compound, or -1
        const btCollisionObject* o1;
        int index1;
    };
    std::vector<TriggerTouch> triggerTouches;  // this step's, reused
    std::uint64_t stepSerial = 0;              // counts physics steps
    struct Boxes {
        const btTransform* at;
        const btVector3* half;
        int count;
        bool whole;  // the object's own shape, not a compound's children
    };
    bool boxesOf(const btCollisionObject* o, Boxes& out);
    bool overlapTriggerPair(const btCollisionObject* a, const btCollisionObject* b);
    void collectPairs(std::vector<Pair>& out);
    void deliverContacts();
    void dropPairsOf(Collider& c);
    Rigidbody* contactBody(const Collider& c) const;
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
    bool mayReport(const btCollisionObject* o) const;  // a trigger or a dynamic body, now or after a flag change
    bool pairPossible(const btCollisionObject* a, const btCollisionObject* b) const;
    // A trigger volume and a part of the same rig (a guard's reach against its own bones).
    bool triggerWithinRig(const btCollisionObject* a, const btCollisionObject* b) const;
    bool pairAllowedNow(const btCollisionObject* a, const btCollisionObject* b) const;
    bool collidesNow(const Collider& c) const;
    bool isDynamicSide(const Collider& c) const;

    // World placement of a collider's shape centre.
    static void shapePlacement(const Collider& c, Vec3& pos, Quat& rot);
};

}  // namespace sl
