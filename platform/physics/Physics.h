// Physics queries of the running scene (Scene::current()'s PhysicsWorld).
//
// Callers: the hero's and guards' view (overlap spheres, sight rays), aim mode
// (camera ray), tools. Every query takes a layer mask (objects on other layers
// are invisible to it) and whether trigger volumes count. Distances are in
// world units; directions need not be normalised (a zero direction hits
// nothing). Queries see the world as of the last physics step or the last
// sync, whichever is later: the world syncs moved transforms at each step and
// at the first query of every frame phase; call syncTransforms() to make a move
// done since then visible. Character movers update their own placement at once.
//
// Buffers are owned by the caller: a query never writes past `capacity`, fills
// it with the first hits in its order, returns how many it wrote and sets
// *dropped (when given) to how many did not fit.
#pragma once

#include <limits>

#include "platform/core/Math.h"
#include "platform/scene/Layers.h"

namespace sl {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;     // of the collider's own object
    GameObject* gameObject() const;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// First hit along the ray, within maxDistance.
bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
             Layers::Mask mask = Layers::kAll, bool hitTriggers = true);
// Every collider along the ray, nearest first.
int raycastAll(const Vec3& origin, const Vec3& direction, RaycastHit* buffer, int capacity,
               float maxDistance = kInfinity, Layers::Mask mask = Layers::kAll, bool hitTriggers = true,
               int* dropped = nullptr);
// First collider a sphere of `radius` touches when swept along the ray.
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfinity, Layers::Mask mask = Layers::kAll, bool hitTriggers = true);
// Colliders whose shape overlaps the sphere, in the order they were enabled.
int overlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, Layers::Mask mask = Layers::kAll,
                  bool hitTriggers = true, int* dropped = nullptr);
bool checkSphere(const Vec3& center, float radius, Layers::Mask mask = Layers::kAll, bool hitTriggers = true);

void syncTransforms();
// Layer collision matrix of the project (PhysicsSettings), applied from the next step.
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(int layerA, int layerB);
Vec3 gravity();

}  // namespace Physics
}  // namespace sl
