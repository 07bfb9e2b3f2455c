/*
 * Keeps a scene's agents moving on its navigation mesh through a Detour crowd. A mesh comes from a
 * stored bake or a fresh build and goes through setNavMesh(), which replaces the crowd and places
 * the registered agents again. An agent's crowdIndex_ is its slot in the current crowd, or -1
 * while it has none, so it must be cleared whenever the crowd is freed. Each frame, changes made
 * to the agents go into the crowd first, then the crowd updates, then positions are written back
 * to the transforms. A destination asked for too early waits in pendingRequest_.
 */
#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/scene/Scene.h"

namespace sl {

namespace {

// Room kept in the crowd beyond the agents a level starts with.
constexpr int kSpareAgents = 16;
// Upper limit on the corners remainingDistance() sums one by one; the path beyond them is counted
// as a straight line.
constexpr int kMaxCorners = 32;
// An agent this close to its destination has arrived (and is put exactly on it).
constexpr float kArriveDistance = 0.05f;
// Agents placed this far (sideways) from the mesh are reported as off it.
constexpr float kOffMeshTolerance = 0.05f;


std::string describe(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// Ignores height (index 1), so an agent above or below a point counts as being at it; callers that
// care check the height themselves.
float flatDistance(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene) {}

NavigationWorld::~NavigationWorld() {
    if (crowd_) dtFreeCrowd(crowd_);
}

// Dereferences without a check, so the scene must already have its navigation service; current()
// is the variant that can answer null.
NavigationWorld& NavigationWorld::of(Scene& scene) { return *scene.service<NavigationWorld>(); }

NavigationWorld* NavigationWorld::current() {
    Scene* s = Scene::current();
    return s ? s->service<NavigationWorld>() : nullptr;
}

int NavigationWorld::agentCount() const {
    return int(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->crowdIndex_ >= 0; }));
}

bool NavigationWorld::build(GameObject& root, const NavMeshBuildSettings& settings,
                            const std::filesystem::path& bakeFile) {
    // Stored before any check, because resetCrowd() takes the agent radius from settings_. With
    // autoBuildTried_ set, a failed build is not followed by a whole-scene one in navMesh(). A
    // failure also leaves the previous mesh and crowd in place.
    settings_ = settings;
    autoBuildTried_ = true;
    lastLoadedBake_ = false;
    ++buildCount_;
    if (!admits(root)) return false;
    const NavGeometry geometry = NavMeshBuilder::collect(root);
    if (!bakeFile.empty()) {
        std::vector<unsigned char> data;
        std::string why;
        // The key comes from the geometry just collected, so a bake is accepted only for what
        // would be built now. Every result other than a usable mesh falls through to the build
        // below.
        switch (navbake::read(bakeFile, navbake::geometryKey(geometry, settings), data, why)) {
            case navbake::ReadResult::Loaded:
                if (auto mesh = NavMesh::fromData(data)) {
                    lastLoadedBake_ = true;
                    // Must come before setNavMesh(), which creates the crowd with whatever
                    // capacity_ holds at that moment.
                    sizeCrowdFor(levelAgents_);
                    setNavMesh(std::move(mesh));
                    return true;
                }
                log::warning(bakeFile.string() + ": Detour refused the stored bake; building the mesh");
                break;
            case navbake::ReadResult::Missing: break;
            case navbake::ReadResult::Stale: log::info(why + "; building the mesh"); break;
            case navbake::ReadResult::Damaged: log::warning(why + "; building the mesh"); break;
        }
    }
    auto mesh = NavMeshBuilder::build(geometry, settings);
    if (!mesh) {
        // Only the out-of-bounds case sets a refusal; a level without walkable surface also
        // returns false but leaves refusal() empty.
        if (!NavMeshBuilder::inBounds(geometry, settings))
            refusal_ = "the navigation sources of '" + root.path() + "' lie out of bounds";
        return false;
    }
    sizeCrowdFor(levelAgents_);
    setNavMesh(std::move(mesh));
    return true;
}

// Clears the refusal of an earlier level and leaves the count in levelAgents_, which build() uses
// to size the crowd. Exactly kMaxLevelAgents is still admitted.
bool NavigationWorld::admits(GameObject& root) {
    refusal_.clear();
    std::vector<NavMeshAgent*> levelAgents;
    root.getComponentsInChildren(levelAgents, true);
    levelAgents_ = int(levelAgents.size());
    if (levelAgents_ <= kMaxLevelAgents) return true;
    refusal_ = "'" + root.path() + "' has " + std::to_string(levelAgents_) + " navigation agents, more than the " +
               std::to_string(kMaxLevelAgents) + " a level may hold";
    log::error("navigation: " + refusal_);
    return false;
}

void NavigationWorld::requestBuild(GameObject& root, const NavMeshBuildSettings& settings,
                                   const std::filesystem::path& bakeFile) {
    // Only a reference is kept here; beforeFrameTicks() does the build and skips it when the root
    // no longer resolves.
    pendingRoot_.reset(&root);
    pendingSettings_ = settings;
    pendingBake_ = bakeFile;
    autoBuildTried_ = true;  // the requested build stands in for the whole-scene one
}

bool NavigationWorld::bake(GameObject& root, const std::filesystem::path& bakeFile,
                           const NavMeshBuildSettings& settings) {
    // Uses the same collect() and geometryKey() steps as build(), so an unchanged level finds its
    // bake by key at load.
    const NavGeometry geometry = NavMeshBuilder::collect(root);
    auto data = NavMeshBuilder::buildData(geometry, settings);
    return data && navbake::write(bakeFile, navbake::geometryKey(geometry, settings), *data);
}

void NavigationWorld::sizeCrowdFor(int agents) {
    // Capacity only grows. With 40 level agents it becomes 56; a later call with 0 and 3
    // registered agents asks for 19 and leaves it at 56.
    capacity_ = std::max(capacity_, std::max(agents, int(agents_.size())) + kSpareAgents);
}

// The old slots are forgotten first, since they mean nothing in the new crowd. A null mesh leaves
// no crowd, so place() turns every agent away and they stay registered without a slot.
void NavigationWorld::setNavMesh(std::unique_ptr<NavMesh> mesh) {
    autoBuildTried_ = true;
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    mesh_ = std::move(mesh);
    resetCrowd();
    for (NavMeshAgent* a : agents_) place(*a, a->transform().position());
}

const NavMesh* NavigationWorld::navMesh() {
    if (!mesh_ && !autoBuildTried_) {
        // Set before the build, so a scene without usable sources is tried once and not on each
        // call.
        autoBuildTried_ = true;
        NavGeometry all;
        for (Transform* root : scene_.roots()) {
            NavGeometry part = NavMeshBuilder::collect(root->gameObject());
            const int base = int(all.vertices.size() / 3);
            all.vertices.insert(all.vertices.end(), part.vertices.begin(), part.vertices.end());
            // Each part numbers its vertices from 0, so its indices shift by the vertices already
            // gathered: after a part with 8 vertices, index 3 becomes 11. The base has to be taken
            // before the insert above.
            for (int i : part.triangles) all.triangles.push_back(i + base);
            all.walkable.insert(all.walkable.end(), part.walkable.begin(), part.walkable.end());
        }
        if (auto mesh = NavMeshBuilder::build(all, settings_)) setNavMesh(std::move(mesh));
    }
    return mesh_.get();
}

void NavigationWorld::resetCrowd() {
    // Callers clear every crowdIndex_ before this and place the agents again afterwards; this
    // method touches neither.
    if (crowd_) dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    if (!mesh_) return;
    sizeCrowdFor(0);
    crowd_ = dtAllocCrowd();
    // The second argument is the largest agent radius the crowd plans for: twice the build radius,
    // but at least 1. The default 0.5 gives 1.
    crowd_->init(capacity_, std::max(1.0f, settings_.agentRadius * 2.0f), mesh_->detourMesh());
}

// ---- agents -----------------------------------------------------------------------

void NavigationWorld::addAgent(NavMeshAgent& a) {
    // Adding an agent twice is harmless. Without a mesh it is only registered, and setNavMesh()
    // places it later.
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
    if (!mesh_ || a.crowdIndex_ >= 0) return;
    // Compares registered agents, not occupied slots. With capacity 20, the 21st agent raises it
    // to 40, the larger of 2 x 20 and 21 + 16.
    if (crowd_ && int(agents_.size()) > capacity_) {
        // More agents than the level started with: a larger crowd, everyone placed again.
        capacity_ = std::max(capacity_ * 2, int(agents_.size()) + kSpareAgents);
        for (NavMeshAgent* other : agents_) other->crowdIndex_ = -1;
        resetCrowd();
        // The new crowd knows no paths or speeds; place() asks again for the destination of agents
        // that had a path, and they start from rest.
        for (NavMeshAgent* other : agents_) place(*other, other->transform().position());
        return;
    }
    place(a, a.transform().position());
}

void NavigationWorld::removeAgent(NavMeshAgent& a) {
    // Leaves the list first and in any case, so an agent that never got a slot is forgotten too.
    // hasPath_ is not touched.
    std::erase(agents_, &a);
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

bool NavigationWorld::place(NavMeshAgent& a, const Vec3& at) {
    if (!mesh_ || !crowd_) return false;
    Vec3 onMesh;
    dtPolyRef ref;
    const float r = std::max(a.radius, 0.5f);
    // A small search around the agent first. A height difference within this box is corrected
    // silently; only a sideways offset above kOffMeshTolerance, or no hit, leads to the wide
    // search and a warning.
    const bool near = mesh_->nearest(at, Vec3(r, std::max(a.height, 1.0f), r), onMesh, ref);
    const float side = glm::length(Vec2(onMesh.x - at.x, onMesh.z - at.z));
    if (!near || side > kOffMeshTolerance) {
        if (!mesh_->nearest(at, Vec3(1000.0f), onMesh, ref)) {
            log::warning("navigation agent '" + a.gameObject().path() + "' has no navigation mesh to stand on");
            return false;
        }
        log::warning("navigation agent '" + a.gameObject().path() + "' is off the navigation mesh at " + describe(at) +
                     "; moved to " + describe(onMesh));
    }
    dtCrowdAgentParams params{};
    params.radius = a.radius;
    params.height = a.height;
    params.maxAcceleration = a.acceleration;
    params.maxSpeed = a.speed;
    params.collisionQueryRange = a.radius * 12.0f;
    params.pathOptimizationRange = a.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.userData = &a;
    // The crowd reads three floats from &onMesh.x, so Vec3 must keep x, y and z adjacent. A
    // negative index means all slots are taken.
    const int idx = crowd_->addAgent(&onMesh.x, &params);
    if (idx < 0) {
        log::warning("navigation agent '" + a.gameObject().path() + "' found no free crowd slot");
        return false;
    }
    a.crowdIndex_ = idx;
    // Forced, so the clamped values replace the raw ones above and appliedParams_ matches this
    // slot for the next frame's comparison.
    applyParams(a, true);
    a.transform().setPosition(onMesh);
    // Read back from the transform instead of copied from onMesh, because beforeFrameTicks()
    // compares with position(). A difference above a millimetre would look like a move by other
    // code and warp the agent.
    a.lastWritten_ = a.transform().position();
    a.appliedStopped_ = a.isStopped;
    if (a.hasPath_) requestDestination(a);
    return true;
}

void NavigationWorld::applyParams(NavMeshAgent& a, bool force) {
    const float now[5] = {a.speed, a.acceleration, a.radius, a.height, a.stoppingDistance};
    // Most frames change nothing, so the crowd is updated only when a value differs from the last
    // one applied.
    if (!force && std::equal(now, now + 5, a.appliedParams_)) return;
    std::copy(now, now + 5, a.appliedParams_);
    // Starts from the crowd's current parameters to keep the flags, separation weight and userData
    // set by place(). The ranges follow the clamped radius: 0.5 gives 6 and 15.
    dtCrowdAgentParams p = crowd_->getAgent(a.crowdIndex_)->params;
    p.maxSpeed = std::max(0.0f, a.speed);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

bool NavigationWorld::requestDestination(NavMeshAgent& a) {
    // Without a slot the request is kept, and beforeFrameTicks() repeats it once the agent has
    // been placed.
    if (a.crowdIndex_ < 0 || !mesh_) {
        a.pendingRequest_ = true;
        return false;
    }
    a.pendingRequest_ = false;
    Vec3 target;
    dtPolyRef ref;
    // A nearby point is preferred; the wide search catches destinations far off the mesh. When
    // both fail the request is dropped, not retried, and hasPath_ stays as it was.
    if (!mesh_->nearest(a.destination_, Vec3(2.0f, 4.0f, 2.0f), target, ref) &&
        !mesh_->nearest(a.destination_, Vec3(1000.0f), target, ref))
        return false;
    a.hasPath_ = true;
    if (a.isStopped) return true;  // taken up when the agent is let go
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    // Already there: within the stopping distance on the flat and less than the agent's height
    // apart vertically. For an agent 2 high, a target 3 above it is on another floor and still
    // gets a path.
    if (flatDistance(ag->npos, &target.x) <= std::max(kArriveDistance, a.stoppingDistance) &&
        std::abs(ag->npos[1] - target.y) < a.height) {
        // "Stop" is a destination at the agent's own position: it brakes at its
        // acceleration limit, as an agent does, instead of halting within a frame.
        stopAgent(a, true);
        return true;
    }
    crowd_->requestMoveTarget(a.crowdIndex_, ref, &target.x);
    return true;
}

void NavigationWorld::stopAgent(NavMeshAgent& a, bool brake) {
    a.hasPath_ = false;
    if (!crowd_ || a.crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(a.crowdIndex_);  // the crowd then slows it by its acceleration
    if (brake) return;
    // Without this the agent would glide on with its leftover velocity.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    for (float* v : {ag->vel, ag->dvel, ag->nvel}) v[0] = v[1] = v[2] = 0.0f;
}

bool NavigationWorld::warpAgent(NavMeshAgent& a, const Vec3& position) {
    if (!mesh_) return false;
    // Leaving and re-entering the crowd drops the old corridor and velocity. If place() fails the
    // agent has no slot and is skipped each frame until it is placed again.
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    return place(a, position);
}

float NavigationWorld::remainingDistance(const NavMeshAgent& a) const {
    if (!a.hasPath_ || a.crowdIndex_ < 0 || !crowd_) return 0.0f;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    // The crowd has no finished path yet, so the straight line to the requested destination serves
    // as an estimate.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        const Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        return glm::distance(pos, a.destination_);
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int n = ag->corridor.findCorners(corners, flags, polys, kMaxCorners, mesh_->query(), &mesh_->filter());
    float sum = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        sum += std::sqrt(dtVdistSqr(prev, &corners[i * 3]));
        prev = &corners[i * 3];
    }
    // The corner list ended before the target, so the rest is added as a straight line from the
    // last corner, or from the agent when there are none.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) sum += std::sqrt(dtVdistSqr(prev, ag->corridor.getTarget()));
    return sum;
}

Vec3 NavigationWorld::agentVelocity(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !crowd_) return Vec3(0.0f);
    const float* v = crowd_->getAgent(a.crowdIndex_)->vel;
    return Vec3(v[0], v[1], v[2]);
}

// ---- frame ------------------------------------------------------------------------

void NavigationWorld::beforeFrameTicks(float dt) {
    lastCrowdSeconds_ = 0.0;
    // Runs before the dt check, so a requested build happens even at time scale 0. The request is
    // cleared first, so a failed build is not repeated each frame.
    if (GameObject* root = pendingRoot_.get()) {
        pendingRoot_.reset();
        build(*root, pendingSettings_, pendingBake_);
    }
    if (dt <= 0.0f) return;
    if (!agents_.empty() && !mesh_) navMesh();
    if (!crowd_) return;
    // A copy (agents may leave while warped), kept in a reused buffer.
    std::vector<NavMeshAgent*>& agents = frameAgents_;
    agents.assign(agents_.begin(), agents_.end());
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0) continue;
        applyParams(*a, false);
        // Code moved the object (a respawn, a level's start point): the agent goes with it.
        const Vec3 pos = a->transform().position();
        // More than a millimetre from where this class last put it means other code moved it. The
        // warp comes before the stop handling below because place() also brings appliedStopped_ up
        // to date.
        if (glm::distance(pos, a->lastWritten_) > 1e-3f && !warpAgent(*a, pos)) continue;
        if (a->isStopped != a->appliedStopped_) {
            a->appliedStopped_ = a->isStopped;
            // Unlike stopAgent() this keeps hasPath_, so releasing the agent asks for the same
            // destination again.
            if (a->isStopped) crowd_->resetMoveTarget(a->crowdIndex_);
            else if (a->hasPath_) a->pendingRequest_ = true;
        }
        if (a->pendingRequest_ && !a->isStopped) requestDestination(*a);
    }
    const auto start = std::chrono::steady_clock::now();
    crowd_->update(dt, nullptr);
    lastCrowdSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Slots are checked again, since a failed warp above leaves an agent without one.
    for (NavMeshAgent* a : agents)
        if (a->crowdIndex_ >= 0) finishMove(*a, dt);
}

void NavigationWorld::afterFrameTicks(float) {
    std::vector<NavMeshAgent*>& agents = frameAgents_;
    // Shares its buffer with beforeFrameTicks(), so neither hook may run inside the other.
    agents.assign(agents_.begin(), agents_.end());
    for (NavMeshAgent* a : agents)
        if (a->fromContact_) a->setDestination(a->contactDestination_);
}

void NavigationWorld::finishMove(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (a.hasPath_ && !a.isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        const float* end = ag->corridor.getTarget();
        const bool lastLeg = ag->ncorners <= 1;
        // With corners still ahead the length along the path counts; otherwise an agent passing
        // close to its target behind a wall would count as arrived.
        const float left = lastLeg ? flatDistance(ag->npos, end) : remainingDistance(a);
        const float stopAt = std::max(a.stoppingDistance, kArriveDistance);
        // Near an edge of the mesh the crowd keeps agents a little off the border; one
        // that has come to a halt within its radius of the end has arrived as well.
        const bool stalled = left < a.radius && dtVlen(ag->vel) < 0.1f;
        if (left <= stopAt || stalled) {
            if (a.stoppingDistance <= kArriveDistance) {
                // Moves the corridor along with the agent so both agree, then takes the position
                // the corridor actually reached on the mesh. Agents with a real stopping distance
                // stay where they halted.
                ag->corridor.movePosition(end, mesh_->query(), crowd_->getFilter(ag->params.queryFilterType));
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
            stopAgent(a);
        }
    }
    Transform& t = a.transform();
    t.setPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    a.lastWritten_ = t.position();
    // Height is dropped so agents stay upright on slopes, and slow drift does not turn them. An
    // agent that has just arrived has zero velocity and keeps its facing.
    const Vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    if (a.updateRotation && glm::length(flat) > 0.1f)
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(flat), a.angularSpeed * dt));
}

}  // namespace sl
