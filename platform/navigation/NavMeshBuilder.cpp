/*
 * Turns the colliders and meshes of marked scene objects into world-space triangles, each tagged
 * walkable or obstacle, and runs them through Recast and Detour to get navigation mesh data.
 * collect() walks the hierarchy and fills a NavGeometry; buildData() checks that against the size
 * limits, voxelises it, strips what an agent cannot use and packs the rest as Detour bytes;
 * build() makes a NavMesh of those bytes. Working data lives inside each call, so the steps share
 * nothing but the geometry and settings passed in.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace sl {

namespace {
// Set on polygons with a walkable area; the rest get 0, which a Detour query filter never lets
// through.
constexpr unsigned short kWalkFlag = 1;

// Indices left over after the last full triple are dropped by the division.
void addMesh(NavGeometry& g, const Mesh& m, const Mat4& toWorld, bool walk) {
    const size_t n = m.indices.size() / 3;
    for (size_t t = 0; t < n; ++t) {
        std::uint32_t i[3] = {m.indices[t * 3], m.indices[t * 3 + 1], m.indices[t * 3 + 2]};
        // A triangle with an index past the vertex array is skipped, so the read below stays
        // inside it.
        if (i[0] >= m.vertices.size() || i[1] >= m.vertices.size() || i[2] >= m.vertices.size()) continue;
        Vec3 v[3];
        for (int k = 0; k < 3; ++k) v[k] = Vec3(toWorld * Vec4(m.vertices[i[k]], 1.0f));
        g.addTriangle(v[0], v[1], v[2], walk);
    }
}

// The collider's dynamic type picks the shape; a type not listed here adds nothing.
void addCollider(NavGeometry& g, const Collider& c, bool walk) {
    if (c.isTrigger || !c.isActiveAndEnabled()) return;
    const Transform& t = c.transform();
    // Mirrored objects have negative scale; the absolute value keeps half extents positive.
    const Vec3 s = glm::abs(t.lossyScale());
    const Vec3 center = c.worldCenter();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // size is the full edge length: a size of 4 at scale 2 gives a half extent of 4.
        g.addBox(center, glm::abs(box->size) * s * 0.5f, t.rotation(), walk);
    } else if (auto* mc = dynamic_cast<const MeshCollider*>(&c)) {
        if (mc->mesh) addMesh(g, *mc->mesh, t.localToWorld(), walk);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere becomes its enclosing cube, sized by the largest axis scale. It needs no
        // rotation, hence the identity quaternion.
        const float r = sphere->radius * std::max({s.x, s.y, s.z});
        g.addBox(center, Vec3(r), Quat(1, 0, 0, 0), walk);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        // Its bounding box: close enough for an obstacle a few cells wide.
        Vec3 half(cap->radius * std::max({s.x, s.y, s.z}));
        // The clamp keeps the index into half and s within the three axes.
        const int axis = std::clamp(cap->direction, 0, 2);
        // height counts end to end, and the result never falls below the radius. Unscaled, radius
        // 0.5 with height 2 gives 1 along the axis; height 0.6 would give 0.3 and is raised to
        // 0.5.
        half[axis] = std::max(half[axis], cap->height * s[axis] * 0.5f);
        g.addBox(center, half, t.rotation(), walk);
    }
}

// Adds the colliders of one object and, when deep, of its active descendants, all under the walk
// flag of the source that started it. Colliders that report isMover() are left out, since the mesh
// is not rebuilt as they move.
void gather(NavGeometry& g, GameObject& o, bool walk, bool deep) {
    if (!o.activeInHierarchy()) return;
    for (auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && !c->isMover()) addCollider(g, *c, walk);
    if (deep)
        for (Transform* ch : o.transform().children()) gather(g, ch->gameObject(), walk, true);
}

// An inactive object ends the descent for its whole subtree, while a disabled source only drops
// its own contribution. The walk goes on below a source, so colliders under two nested sources are
// added once for each that reaches them.
void collectSources(NavGeometry& g, GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* src = o.getComponent<NavMeshSource>(); src && src->enabled()) {
        gather(g, o, src->walkable, src->includeChildren);
        if (src->mesh) addMesh(g, *src->mesh, o.transform().localToWorld(), src->walkable);
    }
    for (Transform* ch : o.transform().children()) collectSources(g, ch->gameObject());
}

// Owns the intermediate Recast results, so every early return in buildData() frees them.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};
}  // namespace

// Vertices are not shared: each call appends nine floats, three indices and one flag, which keeps
// the three arrays in step.
void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walk) {
    // With two triangles stored there are 18 floats, so the next indices are 6, 7 and 8.
    const int base = int(vertices.size() / 3);
    for (const Vec3& v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    walkable.push_back(walk ? 1 : 0);
}

void NavGeometry::addBox(const Vec3& center, const Vec3& h, const Quat& rot, bool walk) {
    Vec3 corner[8];
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        corner[i] = center + rot * Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Each row walks around the rim of its face, so entries 0 and 2 are opposite corners and their
    // midpoint is the face centre.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        // A floor's underside never carries agents, and rasterising it doubles the
        // work for the largest pieces of a level. Obstacles keep it: it makes them solid.
        const Vec3 faceCenter = (corner[f[0]] + corner[f[2]]) * 0.5f;
        // -0.99 allows a tilt of about 8 degrees; a floor tilted further keeps all six faces.
        if (walk && math::normalized(faceCenter - center).y < -0.99f) continue;
        // Splits the quad into corners 0, 1, 2 and 0, 2, 3 of its row.
        for (int tri = 0; tri < 2; ++tri) {
            Vec3 a = corner[f[0]], b = corner[f[1 + tri]], c = corner[f[2 + tri]];
            // Recast reads a face as up-facing from its winding; make every face point out of the box.
            const Vec3 n = glm::cross(b - a, c - a);
            // A normal pointing towards the box centre means the winding is inward; swapping two
            // corners reverses it.
            if (glm::dot(n, (a + b + c) / 3.0f - center) < 0.0f) std::swap(b, c);
            addTriangle(a, b, c, walk);
        }
    }
}

// An inactive root, or one without sources, gives empty geometry, which buildData() turns down
// with a warning.
NavGeometry NavMeshBuilder::collect(GameObject& root) {
    NavGeometry g;
    collectSources(g, root);
    return g;
}

namespace {
// Recast's grid is int-sized and allocated whole: geometry far from the origin
// or spread too wide makes it overflow (and crash while rasterising), so such a
// level is reported and gets no mesh.
bool withinLimits(const NavGeometry& geo, float cellSize, bool report) {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < geo.vertices.size(); ++i) {
        const float v = geo.vertices[i];
        // NaN compares false with everything, so the magnitude test alone would let it pass.
        if (!std::isfinite(v) || std::fabs(v) > NavMeshBuilder::kMaxCoordinate) {
            if (report)
                log::error("navigation mesh: a navigation source lies at " + std::to_string(v) + ", beyond the " +
                           std::to_string(int(NavMeshBuilder::kMaxCoordinate)) + " m the mesh covers; no mesh built");
            return false;
        }
        const size_t axis = i % 3;
        // The first vertex seeds the bounds; otherwise the zeros would stretch the box of a
        // distant level to the origin.
        lo[axis] = i < 3 ? v : std::min(lo[axis], v);
        hi[axis] = i < 3 ? v : std::max(hi[axis], v);
    }
    // Height is left out because the grid lies in x and z. A 1000 x 1000 m level with 0.25 m cells
    // gives 4000 x 4000 = 16 million, exactly the limit, and passes.
    const double cells = (double(hi[0]) - lo[0]) / cellSize * ((double(hi[2]) - lo[2]) / cellSize);
    if (cells > NavMeshBuilder::kMaxCells) {
        if (report) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "navigation mesh: the navigation sources span %.0f x %.0f m, more than one mesh holds; "
                          "no mesh built",
                          double(hi[0]) - lo[0], double(hi[2]) - lo[2]);
            log::error(buf);
        }
        return false;
    }
    return true;
}
}  // namespace

// Logs nothing, so a caller can ask after a failed build() without repeating its error.
bool NavMeshBuilder::inBounds(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    return withinLimits(geometry, settings.cellSize, false);
}

std::unique_ptr<NavMesh> NavMeshBuilder::build(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    auto data = buildData(geometry, settings);
    return data ? NavMesh::fromData(*data) : nullptr;
}

// Each stage reads what the one before it produced, so their order is fixed. The first that fails
// is logged and ends the build with nullopt.
std::optional<std::vector<unsigned char>> NavMeshBuilder::buildData(const NavGeometry& geo,
                                                                    const NavMeshBuildSettings& s) {
    const int nv = int(geo.vertices.size() / 3);
    const int nt = geo.triangleCount();
    // Comes before the bounds calculation, which reads the first vertex and so needs at least one.
    if (nt == 0 || std::none_of(geo.walkable.begin(), geo.walkable.end(), [](unsigned char w) { return w; })) {
        log::warning("navigation mesh: no walkable navigation sources");
        return std::nullopt;
    }
    if (!withinLimits(geo, s.cellSize, true)) return std::nullopt;
    // false turns off Recast's own logging and timers.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it does not fit. The defaults give 20 cells of height, 4 of climb and 2 of radius.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits count cells: at 0.25 m, 64 cells are 4 m² and 400 cells are 25 m². Smaller
    // isolated regions vanish, and regions under the second limit are merged into neighbours where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 16.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geo.vertices.data(), nv, cfg.bmin, cfg.bmax);
    // Recast puts a surface at the first cell boundary at or above it, and float
    // error pushes a top lying exactly on a boundary one cell up. Aligning the grid
    // to y = 0 (plus a hair) keeps floors at whole multiples of the cell height exact.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch + cfg.ch * 0.01f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Walkable sources by slope; obstacles only block.
    std::vector<unsigned char> areas(nt, 0);
    // Only triangles within the slope limit are written, so the rest keep the null area they start
    // with.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nv, geo.triangles.data(), nt,
                            areas.data());
    // Must follow the marking, because a flat obstacle top passes the slope test too.
    for (int i = 0; i < nt; ++i)
        if (!geo.walkable[i]) areas[i] = RC_NULL_AREA;

    RecastParts r;
    auto fail = [](const char* stage) -> std::optional<std::vector<unsigned char>> {
        log::error(std::string("navigation mesh: ") + stage + " failed");
        return std::nullopt;
    };
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("height field");
    // Obstacles are rasterised as well: their spans take up the space that the later steps keep
    // clear.
    if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nv, geo.triangles.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return fail("rasterising");
    // This filter adds walkable spans and the next two remove some. Run later, it could bring back
    // spans the ledge filter had taken out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact))
        return fail("compact height field");
    // Pulls the walkable area back from walls and edges by the agent's radius, so any point left
    // can hold an agent's centre.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return fail("erosion");
    // Monotone partitioning: several times faster than watershed on open floors, and
    // the long thin polygons it makes are harmless for corridor paths.
    if (!rcBuildRegionsMonotone(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return fail("contours");
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.poly)) return fail("polygons");
    if (!rcBuildPolyMeshDetail(&ctx, *r.poly, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail))
        return fail("detail mesh");
    // Detour refuses a mesh without polygons; catching it here gives a warning that names the
    // cause.
    if (r.poly->npolys == 0) {
        log::warning("navigation mesh: the walkable surfaces leave no room for an agent");
        return std::nullopt;
    }
    // Recast leaves the flags at zero, and without this no polygon would pass a query filter.
    for (int i = 0; i < r.poly->npolys; ++i) r.poly->flags[i] = r.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters only borrow the arrays held by r, which must outlive the call to
    // dtCreateNavMeshData.
    dtNavMeshCreateParams p{};
    p.verts = r.poly->verts;
    p.vertCount = r.poly->nverts;
    p.polys = r.poly->polys;
    p.polyAreas = r.poly->areas;
    p.polyFlags = r.poly->flags;
    p.polyCount = r.poly->npolys;
    p.nvp = r.poly->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    // Detour takes these in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, r.poly->bmin);
    rcVcopy(p.bmax, r.poly->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour data");
    // Detour allocated the buffer, so it is copied out and returned through dtFree.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace sl
