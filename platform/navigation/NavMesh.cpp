/*
 * Owns a Detour mesh with its query object and filter, and answers nearest-point and path queries.
 * Queries first snap their points to polygons through nearest(), then work with the polygon
 * references it returns. Failure is reported by a false result, or by nullptr from fromData().
 */
#include "platform/navigation/NavMesh.h"

#include <DetourAlloc.h>

#include <algorithm>

#include <DetourCommon.h>

namespace sl {

namespace {
// Limits both the polygon corridor and the corner list in calculatePath(), whose buffers are on
// the stack. A corridor cut off at this limit does not end in the goal polygon, so it is reported
// as Partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;
}  // namespace

// Starts at the second corner, so an empty or single-corner path has length 0.
float NavMeshPath::length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

NavMesh::NavMesh(dtNavMesh* mesh) : mesh_(mesh), query_(dtAllocNavMeshQuery()) {
    query_->init(mesh_, kMaxQueryNodes);
    // Detour accepts a polygon only when it shares a flag bit with this mask, so polygons with
    // flags 0 are invisible to the queries.
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

std::unique_ptr<NavMesh> NavMesh::fromData(const std::vector<unsigned char>& tileData) {
    if (tileData.empty()) return nullptr;
    // Detour owns (and frees) its own copy of the data.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(tileData.size()), DT_ALLOC_PERM));
    std::copy(tileData.begin(), tileData.end(), copy);
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the copy, but only once init has succeeded. After a
    // failure the copy still belongs to this function and is freed here.
    if (dtStatusFailed(mesh->init(copy, int(tileData.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return std::make_unique<NavMesh>(mesh);
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    // getMaxTiles() counts slots, and a slot without a header holds no tile.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool NavMesh::bounds(Vec3& min, Vec3& max) const {
    bool any = false;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header || t->header->polyCount == 0) continue;
        Vec3 lo(t->header->bmin[0], t->header->bmin[1], t->header->bmin[2]);
        Vec3 hi(t->header->bmax[0], t->header->bmax[1], t->header->bmax[2]);
        // The first tile assigns instead of merging, because the caller's min and max may hold
        // anything. They stay untouched when the result is false.
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    }
    return any;
}

bool NavMesh::nearest(const Vec3& p, const Vec3& halfExtents, Vec3& out, dtPolyRef& ref) const {
    float nearestPt[3];
    ref = 0;
    // Detour can report success without finding a polygon, leaving ref at 0, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, &filter_, &ref, nearestPt)) || !ref) return false;
    out = Vec3(nearestPt[0], nearestPt[1], nearestPt[2]);
    return true;
}

bool NavMesh::samplePosition(const Vec3& source, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    dtPolyRef ref;
    Vec3 at;
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(maxDistance > 0.0f) || !nearest(source, Vec3(maxDistance), at, ref)) return false;
    const float d = glm::distance(source, at);
    // The search box reaches further at its corners than maxDistance: with 2, a point offset by
    // (1.8, 0, 1.8) is inside the box but about 2.55 away, and is refused here.
    if (d > maxDistance) return false;
    hit = {at, d, true};
    return true;
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    path = NavMeshPath{};
    const Vec3 ext(4.0f, 8.0f, 4.0f);
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!nearest(from, ext, start, startRef)) return false;
    // Only the end gets a second, much wider search. A start further than 4 units sideways or 8
    // vertically from the mesh fails, while a distant target still snaps to it.
    if (!nearest(to, ext, end, endRef) && !nearest(to, Vec3(1000.0f), end, endRef)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, &filter_, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    Vec3 goal = end;
    // For an unreachable end findPath still succeeds, with a corridor to the polygon it found
    // closest to the goal.
    bool partial = polys[count - 1] != endRef;
    // Brings the goal onto the last polygon reached, so the straight path ends inside the
    // corridor.
    if (partial) query_->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
    float straight[kMaxPathPolys * 3];
    int corners = 0;
    query_->findStraightPath(&start.x, &goal.x, polys, count, straight, nullptr, nullptr, &corners, kMaxPathPolys);
    for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return !path.corners.empty();
}

}  // namespace sl
