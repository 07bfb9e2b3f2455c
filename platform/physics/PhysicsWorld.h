// The physics world of one scene: a Bullet dynamics world holding every
// enabled collider and rigid body of the scene's active objects.
//
// Created with each Scene (a reloaded scene starts with an empty world).
// At each physics tick (after the components' fixedUpdate) physicsStep:
//   1. syncs from the scene: new, changed or removed colliders and bodies,
//      flags edited as fields, transforms moved by code (kinematic bodies and
//      static colliders follow; moved dynamic bodies are teleported);
//   2. applies pending impulses, forces and velocities;
//   3. steps the world once by the fixed step (gravity from PhysicsSettings);
//   4. writes dynamic bodies' world placement back to their transforms;
//   5. compares this step's touching collider pairs with the previous step's
//      and delivers trigger enter / stay / exit and solid contact enter to the
//      components of both sides (and of each side's attached body's object).
// Joints (CharacterJoint) are matched to their bodies after step 1.
// A simulated body whose ancestor moved (and not the body itself) keeps its
// place in the world: a rag doll's limbs do not follow a torso or root that
// code turns or that falls away under them.
// A pair reports only when at least one side has a rigid body or a character
// mover and the layer matrix lets the two layers collide; solid contacts need
// a dynamic body on one side. Colliders of one body never report each other,
// nor does a trigger volume report a part of its own rig (the bodies under
// one topmost body: a guard's reach and catch zones overlap its animated
// bones all the time, pairs no game rule reads and a level of guards would
// otherwise deliver by the hundred every step). A part taken out of the rig
// reports as any other collider from the next step.
//
// Game code rarely needs this class: Physics:: has the queries of the current
// scene. Tests and tools may hold a world to query a specific scene.
#pragma once

#include <memory>

#include "platform/physics/Physics.h"
#include "platform/scene/SceneService.h"

namespace sl {

class Scene;
class Collider;
class Rigidbody;
class CharacterController;
class CharacterJoint;

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Scene& scene);
    // The world of Scene::current(), or nullptr.
    static PhysicsWorld* current();

    void physicsStep(float dt) override;

    // Queries; see Physics.h.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, Layers::Mask mask,
                 bool hitTriggers);
    int raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity, float maxDistance,
                   Layers::Mask mask, bool hitTriggers, int* dropped);
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                    Layers::Mask mask, bool hitTriggers);
    int overlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, Layers::Mask mask,
                      bool hitTriggers, int* dropped);
    void syncTransforms();

    // Number of trigger pairs currently overlapping (diagnostics).
    int triggerPairCount() const;

    // Benchmarks: while recording, the world keeps each query's arguments
    // (room for `reserve` of them is made at once, so recording does not
    // allocate in play); replayQueries() asks the same queries again, with
    // their answers thrown away, and forgets them. It returns how many it ran.
    // Timing a replay times the game's queries alone, in the same world.
    void recordQueries(bool on, size_t reserve = 4096);
    int replayQueries();

    // ---- engine use: called by the components ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addJoint(CharacterJoint& j);
    void removeJoint(CharacterJoint& j);
    int moveCharacter(CharacterController& mover, const Vec3& displacement);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sl
