/*
 * Samples the navigation mesh into parallel per-cell arrays and finds routes over them that weigh
 * distance against hazards. build must succeed first; setHazards then refills the cost layers from
 * a Sight, and the planning and hazard queries read whatever its last call left there. plan tries
 * the mesh's own path, then A* over walkable cells, then A* that may leave the mesh. Cells marked
 * by blockAhead live in walk_ and bumped_, which setHazards leaves alone, so they last until the
 * next build.
 */
#include "app/autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/navigation/NavMeshQuery.h"

namespace sl::app::autoplay {

namespace {
// How far from a beam's edge the hero's body still touches it.
constexpr float kBeamReach = 1.1f;
// The search multiplies a step's length by 1 plus the cell's costs, so one unit inside a cone
// weighs as much as 7 units of open floor.
constexpr float kConeCost = 6.0f;    // per unit inside a guard's cone
constexpr float kConeMargin = 1.0f;
constexpr float kZoneCost = 300.0f;  // per unit inside a stand-off zone not chosen for a duel
constexpr float kZoneReach = 1.5f;   // the hero's trigger box reaches this far ahead
}  // namespace

bool Planner::build() {
    walk_.clear();
    Vec3 lo, hi;
    if (!NavMeshQuery::bounds(lo, hi)) return false;
    origin_ = {std::floor(lo.x), std::floor(lo.z)};
    // The origin is floored and the size rounded up so that the grid covers the whole mesh: x from
    // -3.2 to 4.1 gives origin -4 and ceil(8.1 / 0.5) = 17 cells.
    width_ = std::max(1, int(std::ceil((hi.x - origin_.x) / kCell)));
    depth_ = std::max(1, int(std::ceil((hi.z - origin_.y) / kCell)));
    const size_t n = size_t(width_) * size_t(depth_);
    walk_.assign(n, 0);
    extra_.assign(n, 0.0f);
    beam_.assign(n, 0);
    zone_.assign(n, 0);
    bumped_.assign(n, 0);
    bool any = false;
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            const Vec2 c = centre(x, z);
            NavMeshHit hit;
            if (!NavMeshQuery::samplePosition(Vec3(c.x, 0.0f, c.y), hit, 0.5f)) continue;
            // The query may return a mesh point off to the side, so only a horizontal offset below
            // 0.2 marks the cell as floor. Height plays no part in this check.
            const float off = glm::length(Vec2(hit.position.x - c.x, hit.position.z - c.y));
            if (off < 0.2f) {
                walk_[size_t(index(x, z))] = 1;
                any = true;
            }
        }
    // A grid without one walkable cell is emptied, because built() judges by walk_ being
    // non-empty.
    if (!any) walk_.clear();
    return any;
}

bool Planner::cellOf(Vec2 p, int& x, int& z) const {
    // Floor, not a plain cast, keeps points just outside the grid outside: 0.2 before the origin
    // gives -1, where a cast would give 0. x and z are filled even when the result is false, and
    // nearestWalkable relies on that.
    x = int(std::floor((p.x - origin_.x) / kCell));
    z = int(std::floor((p.y - origin_.y) / kCell));
    return x >= 0 && z >= 0 && x < width_ && z < depth_;
}

void Planner::setHazards(const Sight& sight, int target, int duel) {
    if (!built()) return;
    std::fill(extra_.begin(), extra_.end(), 0.0f);
    std::fill(beam_.begin(), beam_.end(), 0);
    std::fill(zone_.begin(), zone_.end(), 0);
    avoided_.clear();
    // Kept as exact rectangles for facingTouchesZone, while zone_ below holds the same zones
    // widened by kZoneReach and rounded to cells.
    for (size_t k = 0; k < sight.zones.size(); ++k)
        if (int(k) != duel) avoided_.push_back(sight.zones[k]);
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            const int i = index(x, z);
            if (!walk_[size_t(i)]) continue;
            const Vec2 c = centre(x, z);
            for (const Beam& b : sight.beams)
                if (b.contains(c, kBeamReach)) {
                    beam_[size_t(i)] = 1;
                    extra_[size_t(i)] += Planner::kBeamCost;
                    // One beam is enough: overlapping beams don't add up, whereas overlapping
                    // zones and cones do.
                    break;
                }
            for (size_t k = 0; k < sight.zones.size(); ++k) {
                const Zone& zone = sight.zones[k];
                if (int(k) == duel) continue;
                const Vec2 d = glm::abs(c - zone.centre);
                if (d.x <= zone.half.x + kZoneReach && d.y <= zone.half.y + kZoneReach) {
                    extra_[size_t(i)] += kZoneCost;
                    zone_[size_t(i)] = 1;
                }
            }
            for (size_t g = 0; g < sight.guards.size(); ++g) {
                const Guard& guard = sight.guards[g];
                const Vec2 to = c - Vec2(guard.position.x, guard.position.z);
                const float d = glm::length(to);
                if (d > guard.coneRadius + kConeMargin) continue;
                // The tiny x offset keeps normalize from dividing by zero when the guard's forward
                // has no horizontal part.
                const Vec2 f = glm::normalize(Vec2(guard.forward.x, guard.forward.z) + Vec2(1e-6f, 0));
                const float cosine = d > 1e-4f ? glm::dot(to / d, f) : 1.0f;
                // Half the opening plus 12 degrees of slack: a 75 degree cone gives 49.5. The cap
                // at 179 matters because the cosine rises again beyond 180, which would turn the
                // comparison below round.
                const float half = glm::radians(std::min(179.0f, guard.coneAngle * 0.5f + 12.0f));
                // Within 1.5 units of the guard a cell is charged whatever its direction, so
                // passing close behind costs as well.
                if (cosine < std::cos(half) && d > 1.5f) continue;
                // The target's own cone isn't free, only half price: 3 per unit instead of 6.
                extra_[size_t(i)] += int(g) == target ? kConeCost * 0.5f : kConeCost;
            }
        }
}

bool Planner::inBeam(Vec2 p) const {
    int x, z;
    return cellOf(p, x, z) && beam_[size_t(index(x, z))];
}

// Marks a patch 0.6 to 1.2 ahead and 1.5 to either side, sampled more finely than the cell size.
// Clearing walk_ takes the cells out of the normal search, and setting bumped_ keeps the off-mesh
// search from crossing them too. The odd loop limits 1.21 and 1.51 leave room for float rounding,
// so the last row and column are still visited.
void Planner::blockAhead(Vec2 p, Vec2 heading) {
    const float len = glm::length(heading);
    if (!built() || len < 1e-5f) return;
    const Vec2 f = heading / len, side(-f.y, f.x);
    for (float ahead = 0.6f; ahead <= 1.21f; ahead += 0.3f)
        for (float across = -1.5f; across <= 1.51f; across += 0.25f) {
            int x, z;
            if (cellOf(p + f * ahead + side * across, x, z)) walk_[size_t(index(x, z))] = 0, bumped_[size_t(index(x, z))] = 1;
        }
}

bool Planner::inZone(Vec2 p) const {
    int x, z;
    return cellOf(p, x, z) && zone_[size_t(index(x, z))];
}

// Tests nine points, three rows ahead by three across, against the exact zone rectangles. A facing
// without length gives false wherever p lies.
bool Planner::facingTouchesZone(Vec2 p, Vec2 facing) const {
    const float len = glm::length(facing);
    if (len < 1e-5f) return false;
    const Vec2 f = facing / len, side(-f.y, f.x);
    for (const Zone& z : avoided_)
        for (float ahead : {0.0f, 0.7f, 1.45f})
            for (float across : {-0.65f, 0.0f, 0.65f}) {
                const Vec2 d = glm::abs(p + f * ahead + side * across - z.centre);
                if (d.x <= z.half.x && d.y <= z.half.y) return true;
            }
    return false;
}

Vec2 Planner::nearestWalkable(Vec2 p) const {
    int cx, cz;
    cellOf(p, cx, cz);
    float best = 1e30f;
    Vec2 found = p;
    // Searches square rings of cells outwards from p and takes the closest cell of the first ring
    // that has a walkable one. p may lie outside the grid, since cells beyond the edge are just
    // skipped.
    for (int r = 0; r < std::max(width_, depth_); ++r) {
        for (int z = cz - r; z <= cz + r; ++z)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (std::max(std::abs(x - cx), std::abs(z - cz)) != r) continue;
                if (x < 0 || z < 0 || x >= width_ || z >= depth_ || !walk_[size_t(index(x, z))]) continue;
                const float d = glm::distance(centre(x, z), p);
                if (d < best) best = d, found = centre(x, z);
            }
        if (best < 1e30f) return found;
    }
    return p;
}

template <class Ok>
bool Planner::everyCellOnLine(Vec2 a, Vec2 b, Ok ok) const {
    const float len = glm::distance(a, b);
    // Samples at most a quarter unit apart, so a line of length 1 is tested at 5 points. At least
    // one step is used, which avoids dividing by zero when a equals b.
    const int steps = std::max(1, int(std::ceil(len / (kCell * 0.5f))));
    for (int s = 0; s <= steps; ++s) {
        const Vec2 p = a + (b - a) * (float(s) / float(steps));
        int x, z;
        if (!cellOf(p, x, z)) return false;
        const size_t i = size_t(index(x, z));
        if (!walk_[i] || !ok(i)) return false;
    }
    return true;
}

bool Planner::lineBelow(Vec2 a, Vec2 b, float limit) const {
    return everyCellOnLine(a, b, [&](size_t i) { return extra_[i] <= limit; });
}

bool Planner::clearLine(Vec2 a, Vec2 b) const {
    return everyCellOnLine(a, b, [&](size_t i) { return !beam_[i]; });
}

std::vector<Vec2> Planner::plan(Vec2 from, Vec2 to, float* cost) {
    if (!built()) return {};
    // The corridor path on the mesh serves whenever it keeps out of every hazard.
    NavMeshPath path;
    // A partial path would stop short of the goal, so only a complete one is taken. Corner 0 is
    // the start, hence at least two corners here and the copy from index 1 below.
    if (NavMeshQuery::calculatePath(Vec3(from.x, 0, from.y), Vec3(to.x, 0, to.y), path) &&
        path.status == NavMeshPathStatus::Complete && path.corners.size() >= 2) {
        bool clear = true;
        for (size_t i = 1; i < path.corners.size() && clear; ++i)
            clear = lineBelow(Vec2(path.corners[i - 1].x, path.corners[i - 1].z), Vec2(path.corners[i].x, path.corners[i].z), 0.0f);
        if (clear) {
            std::vector<Vec2> out;
            for (size_t i = 1; i < path.corners.size(); ++i) out.emplace_back(path.corners[i].x, path.corners[i].z);
            // Every sample on this path had zero penalty, so its plain length is comparable with
            // the cost the grid search reports.
            if (cost) *cost = path.length();
            return out;
        }
    }
    std::vector<Vec2> route = searchGrid(from, to, cost, false);
    // Leaving the mesh is tried only after the walkable search finds nothing. If both fail, the
    // route is empty and cost keeps the caller's value.
    return route.empty() ? searchGrid(from, to, cost, true) : route;
}

std::vector<Vec2> Planner::searchGrid(Vec2 from, Vec2 to, float* cost, bool offMesh) {
    // The on-mesh search snaps both ends to walkable cells, so the hero may start slightly off the
    // mesh. The off-mesh search keeps the given points, which must then lie inside the grid.
    const Vec2 start = offMesh ? from : nearestWalkable(from), goal = offMesh ? to : nearestWalkable(to);
    // Off the mesh a cell is passable unless the hero ran into it, at this cost per unit.
    constexpr float kOffMeshCost = 40.0f;
    auto passable = [&](int i) { return walk_[size_t(i)] || (offMesh && !bumped_[size_t(i)]); };
    int sx, sz, gx, gz;
    if (!cellOf(start, sx, sz) || !cellOf(goal, gx, gz)) return {};
    const size_t n = walk_.size();
    g_.assign(n, 1e30f);
    parent_.assign(n, -1);
    closed_.assign(n, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int s = index(sx, sz), goalIndex = index(gx, gz);
    g_[size_t(s)] = 0;
    auto h = [&](int x, int z) {
        const float dx = float(std::abs(x - gx)), dz = float(std::abs(z - gz));
        // Octile distance: 6 cells across and 2 along give 0.5 * (6 + 0.83), about 3.41. Penalties
        // only ever add to a step, so this doesn't overestimate and the goal's cost is final once
        // it is closed.
        return kCell * (std::max(dx, dz) + 0.41421356f * std::min(dx, dz));
    };
    open.push({h(sx, sz), s});
    while (!open.empty()) {
        const int i = open.top().second;
        open.pop();
        // A cell is pushed again whenever its cost improves, so older, dearer entries for it are
        // dropped here.
        if (closed_[size_t(i)]) continue;
        closed_[size_t(i)] = 1;
        if (i == goalIndex) break;
        const int x = i % width_, z = i / width_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                const int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                const int j = index(nx, nz);
                if (!passable(j) || closed_[size_t(j)]) continue;
                // No cutting a wall's corner.
                if (dx && dz && (!passable(index(x + dx, z)) || !passable(index(x, z + dz)))) continue;
                const float step = (dx && dz ? 1.41421356f : 1.0f) * kCell;
                // The penalty is that of the cell being entered. A straight step off the mesh with
                // no hazard costs 0.5 * 41 = 20.5; a diagonal one into a beam costs about 0.707 *
                // 401, or 284.
                const float ng = g_[size_t(i)] + step * (1.0f + extra_[size_t(j)] + (walk_[size_t(j)] ? 0.0f : kOffMeshCost));
                if (ng < g_[size_t(j)]) {
                    g_[size_t(j)] = ng;
                    parent_[size_t(j)] = i;
                    open.push({ng + h(nx, nz), j});
                }
            }
    }
    if (!closed_[size_t(goalIndex)]) return {};
    std::vector<int> cells;
    // Only the start keeps parent -1 on this chain, so the walk back ends there. If start and goal
    // share a cell, the chain is that single cell.
    for (int i = goalIndex; i != -1; i = parent_[size_t(i)]) cells.push_back(i);
    std::reverse(cells.begin(), cells.end());
    if (cost) *cost = g_[size_t(goalIndex)];
    if (offMesh) {  // no pulling straight across what the mesh leaves out
        std::vector<Vec2> out;
        for (size_t k = 1; k < cells.size(); ++k) out.push_back(centre(cells[k] % width_, cells[k] / width_));
        out.push_back(to);
        return out;
    }
    return pull(cells, from, to);
}

// Straightens a cell chain: from each point, on to the farthest cell that a
// straight line reaches without more hazard than the chain itself takes there.
std::vector<Vec2> Planner::pull(const std::vector<int>& cells, Vec2 from, Vec2 to) const {
    std::vector<Vec2> out;
    Vec2 at = from;
    size_t i = 0;
    while (i + 1 < cells.size()) {
        // The next cell is the fallback, so each round advances even when no straight line
        // qualifies.
        size_t best = i + 1;
        float worst = 0;
        // Looks up to 59 cells ahead and doesn't stop at the first failure, as a later cell may be
        // in straight reach when a nearer one isn't.
        for (size_t k = i + 1; k < cells.size() && k < i + 60; ++k) {
            worst = std::max(worst, extra_[size_t(cells[k])]);
            const Vec2 c = centre(cells[k] % width_, cells[k] / width_);
            if (lineBelow(at, c, worst + 1e-3f)) best = k;
        }
        at = centre(cells[best] % width_, cells[best] / width_);
        out.push_back(at);
        i = best;
    }
    // The exact goal is added only if the last stretch is walkable and free of hazards; otherwise
    // the route ends at the last cell's centre. A single-cell chain leaves out empty and goes
    // directly to the goal.
    if (out.empty() || lineBelow(out.back(), to, 1e-3f)) out.push_back(to);
    return out;
}

}  // namespace sl::app::autoplay
