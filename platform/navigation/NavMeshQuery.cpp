/*
 * Passes each query on to the navigation mesh of the current scene's world, and answers false
 * without a scene, world or mesh. Asking for the mesh may build it first.
 */
#include "platform/navigation/NavMeshQuery.h"

#include "platform/navigation/NavigationWorld.h"

namespace sl {

bool NavMeshQuery::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance) {
    // Cleared first, so a failed query leaves no earlier hit behind.
    hit = NavMeshHit{};
    NavigationWorld* w = NavigationWorld::current();
    const NavMesh* mesh = w ? w->navMesh() : nullptr;
    return mesh && mesh->samplePosition(source, maxDistance, hit);
}

bool NavMeshQuery::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
    path = NavMeshPath{};
    NavigationWorld* w = NavigationWorld::current();
    const NavMesh* mesh = w ? w->navMesh() : nullptr;
    return mesh && mesh->calculatePath(from, to, path);
}

bool NavMeshQuery::bounds(Vec3& min, Vec3& max) {
    NavigationWorld* w = NavigationWorld::current();
    const NavMesh* mesh = w ? w->navMesh() : nullptr;
    return mesh && mesh->bounds(min, max);
}

}  // namespace sl
