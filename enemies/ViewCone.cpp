/*
 * Decides whether the served enemy sees the hero and draws or hides the fan to match. Starting
 * must run first: it finds the hero and the enemy, loads the variant's numbers and creates the
 * mesh. Watch then goes from the proximity stage in InFOV to the view test in FindVisibleTargets,
 * whose result stays in visibleTargets and becomes both the enemy's viewtest and the fan's colour.
 * ViewConeMesh builds the fan by calling back into ViewCast, so sight and drawing share the same
 * obstacleRay.
 */
#include "enemies/ViewCone.h"
#include "flow/LevelKind.h"

#include <algorithm>
#include <cmath>

#include "enemies/ViewConeClient.h"
#include "flow/FixedObjects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace game {

sl::Json ViewCone::describeMesh(const sl::Mesh* mesh) {
    if (!mesh) return nullptr;
    return {{"name", mesh->name}, {"vertices", mesh->vertices.size()}, {"triangles", mesh->indices.size() / 3}};
}

// An empty field also gives null here, so callers must test the result.
ViewConeClient* ViewCone::client() const { return dynamic_cast<ViewConeClient*>(servedEnemy().get()); }

void ViewCone::Starting() {
    FixedObjects* hub = FixedObjects::instance.get();
    sl::GameObject* hero = hub ? hub->Player.get() : nullptr;
    // The fallback covers a missing hub or hub hero, not a hub hero without a movement component.
    Player = hero ? hero->getComponent<movement>() : movement::instance.get();
    servedEnemy() = nullptr;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<ViewConeClient*>(c.get())) {
            servedEnemy() = c.get();
            break;
        }
    render = viewMeshFilter ? viewMeshFilter->getComponent<sl::MeshRenderer>() : nullptr;

    // These values replace whatever the fields held before the first frame; obstacleMask,
    // edgeResolveIterations and edgeDstThreshold are left as they were.
    const ViewConeVariant& v = variant();
    meshResolution = v.meshResolution;
    maskCutawayDst = v.maskCutawayDst;
    viewAngle = v.viewAngle;
    maxAngle = v.maxAngle;
    bonus_ = inBonusLevel(gameObject().scene());
    viewRadius = bonus_ ? v.bonusViewRadius : v.viewRadius;
    maxRadius = bonus_ ? v.bonusMaxRadius : v.maxRadius;

    viewMesh = std::make_shared<sl::Mesh>();
    viewMesh->name = "View Mesh";
    // The renderer holds this same mesh, so later rebuilds and clears work in place without a new
    // assignment.
    if (render) render->sharedMesh = viewMesh;

    customColorfalse = v.customColorfalse;
    customColortrue = v.customColortrue;
    currentcustomColor = customColorfalse;
    applyColor();

    nearby_.assign(size_t(colliderCount()), nullptr);
    candidates_.reserve(8);
}

void ViewCone::Watch() {
    const FixedObjects* hub = FixedObjects::instance.get();
    const movement* hero = Player.get();
    ViewConeClient* enemy = client();
    const bool dead = enemy && enemy->viewConeOwnerDead();

    // While any of these conditions fails, InFOV does not run, and isInFov and visibleTargets keep
    // the result of the last test.
    if (hub && hub->enemycounts > 0 && hero && hero->start_ && hero->say > 0 && !hero->finish && !hero->die && !dead)
        isInFov = InFOV(transform(), maxAngle, maxRadius);

    if (isInFov) {
        // Only drawing depends on the level kind; what the cone saw is published below even where
        // the fan is not shown.
        if (!dead && (!bonus_ || variant().drawnInBonus)) {
            DrawFieldOfView();
            if (render) render->setEnabled(true);
            applyColor();
        }
        const bool seen = !visibleTargets.empty();
        if (enemy) enemy->setViewtestFromCone(seen);
        // Chosen after applyColor has run, so a change of colour reaches the material on the next
        // Watch call that draws.
        currentcustomColor = seen ? customColortrue : customColorfalse;
    } else {
        if (enemy) enemy->setViewtestFromCone(false);
        hideCone();
    }
    // Death stops the detection above, so isInFov can still be true from the last living tick;
    // this clears the fan in that case.
    if (dead) hideCone();
}

// True means that a hero collider passed the proximity stage, not that the hero is seen: only a
// non-empty visibleTargets says that.
bool ViewCone::InFOV(sl::Transform& checkingObject, float coneAngle, float coneRadius) {
    visibleTargets.clear();
    if (!Player) return false;
    sl::Transform& heroTransform = Player->transform();
    const sl::Vec3 origin = checkingObject.position();
    const sl::Vec3 forward = checkingObject.forward();
    // False means that distances alone could not decide, not that the hero is far away; the
    // physics query then fills candidates_ afresh.
    if (!heroCollidersNear(heroTransform.gameObject(), origin, coneRadius)) {
        // Only a collider on the hero's own object can pass, so the query asks
        // for the hero's layer alone: a crowd of guards can then push the hero
        // out of the buffer no more than it can cost a shape test each.
        if (nearby_.size() != size_t(colliderCount())) nearby_.assign(size_t(colliderCount()), nullptr);
        const sl::Layers::Mask heroLayer = sl::Layers::bit(heroTransform.gameObject().layer);
        const int n = sl::Physics::overlapSphere(origin, coneRadius, nearby_.data(), int(nearby_.size()), heroLayer);
        candidates_.clear();
        for (int i = 0; i < n; ++i)
            if (nearby_[size_t(i)] && &nearby_[size_t(i)]->transform() == &heroTransform)
                candidates_.push_back(nearby_[size_t(i)]);
    }
    for (sl::Collider* c : candidates_) {
        sl::Transform& target = c->transform();
        const sl::Vec3 toTarget = target.position() - origin;
        sl::Vec3 d = sl::math::normalized(toTarget);
        // With zero at 0 the height difference drops out and the angle is measured to the flat
        // direction. At a coneAngle of 180 no direction is rejected.
        d.y *= float(zero);
        if (sl::math::angle(forward, d) > coneAngle) continue;
        // The ray must meet something within coneRadius, but what it meets is not looked at here;
        // FindVisibleTargets does the obstacle test.
        if (sl::Physics::raycast(origin, toTarget, nullptr, coneRadius)) {
            FindVisibleTargets(target);
            return true;
        }
    }
    visibleTargets.clear();
    return false;
}

namespace {

// Radius around the collider's centre that holds its whole shape; negative
// for shapes without a simple bound.
float boundingRadius(const sl::Collider& c) {
    // Absolute values handle mirrored scales, and taking the largest axis keeps the bound from
    // falling short of the shape.
    const sl::Vec3 s = glm::abs(c.transform().lossyScale());
    const float m = std::max({s.x, s.y, s.z});
    // Half the box's diagonal: size 2 x 2 x 1 at scale 1 gives 0.5 * 3 = 1.5.
    if (auto* b = dynamic_cast<const sl::BoxCollider*>(&c)) return 0.5f * glm::length(b->size * s);
    // A capsule lower than its own diameter is a sphere, hence the larger of half height and
    // radius.
    if (auto* k = dynamic_cast<const sl::CapsuleCollider*>(&c)) return std::max(k->height / 2, k->radius) * m;
    if (auto* k = dynamic_cast<const sl::CharacterController*>(&c))
        return (std::max(k->height / 2, k->radius) + k->skinWidth) * m;
    if (auto* k = dynamic_cast<const sl::SphereCollider*>(&c)) return k->radius * m;
    return -1;
}

}  // namespace

bool ViewCone::heroCollidersNear(const sl::GameObject& hero, const sl::Vec3& origin, float radius) {
    // A convex shape holds its centre: a centre inside the sphere overlaps it,
    // a centre farther than the radius plus the shape's bound cannot. Only a
    // shape in between needs the physics world's overlap test.
    constexpr float kSlack = 0.1f;  // collision margins
    candidates_.clear();
    for (const auto& component : hero.components()) {
        auto* c = dynamic_cast<sl::Collider*>(component.get());
        if (!c || !c->isActiveAndEnabled()) continue;
        const float bound = boundingRadius(*c);
        const float d = glm::distance(origin, c->worldCenter());
        // With radius 11 and bound 1, a distance of 10.5 counts as near, 11.5 needs the physics
        // world, and 12.5 is out of reach.
        if (bound < 0 || (d > radius && d <= radius + bound + kSlack)) return false;
        if (d <= radius) candidates_.push_back(c);
    }
    // True with candidates_ empty is a firm answer: no active collider of the hero is in reach.
    return true;
}

void ViewCone::FindVisibleTargets(sl::Transform& target) {
    const sl::Vec3 position = transform().position();
    const sl::Vec3 d = sl::math::normalized(target.position() - position);
    // viewAngle is the full opening, so 75 allows less than 37.5 degrees to either side. Height
    // counts here, unlike in InFOV.
    if (sl::math::angle(d, transform().forward()) >= viewAngle / 2) return;
    const float r = glm::distance(position, target.position());
    // Sight reaches one unit past the drawn fan: a viewRadius of 7.5 still sees at 8.5.
    if (r > viewRadius + 1) return;
    if (!obstacleRay(position, d, r, nullptr)) visibleTargets.push_back(&target);
}

void ViewCone::DrawFieldOfView() {
    if (!viewMesh) return;
    ViewConeParams params;
    params.viewAngle = viewAngle;
    params.meshResolution = meshResolution;
    params.edgeResolveIterations = edgeResolveIterations;
    params.edgeDstThreshold = edgeDstThreshold;
    params.maskCutawayDst = maskCutawayDst;
    params.yaw = transform().eulerAngles().y;
    cone_.Build(*this, params, variant().shape, transform(), *viewMesh);
}

ViewCastInfo ViewCone::ViewCast(float globalAngle) {
    const sl::Vec3 d = DirFromAngle(globalAngle, true);
    const sl::Vec3 position = transform().position();
    sl::RaycastHit hit;
    if (obstacleRay(position, d, viewRadius, &hit)) return {true, hit.point, hit.distance, globalAngle};
    // A miss gives the point at full viewRadius, so the fan has a rim where nothing blocks it.
    return {false, position + d * viewRadius, viewRadius, globalAngle};
}

EdgeInfo ViewCone::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    return ViewConeMesh::FindEdge(*this, minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold);
}

sl::Vec3 ViewCone::DirFromAngle(float angleInDegrees, bool angleIsGlobal) {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * sl::math::kDegToRad;
    // Angle 0 gives (0, 0, 1) and 90 gives (1, 0, 0), so the rays stay level however the enemy is
    // tilted.
    return {std::sin(a), 0, std::cos(a)};
}

bool ViewCone::obstacleRay(const sl::Vec3& origin, const sl::Vec3& direction, float distance, sl::RaycastHit* hit) {
    // Trigger volumes (catch zones, stand-off zones) do not block sight, and
    // neither does the hero's own body, whatever layer it shares with walls.
    sl::RaycastHit first;
    if (!sl::Physics::raycast(origin, direction, &first, distance, obstacleMask, false)) return false;
    const sl::GameObject* hero = Player ? &Player->gameObject() : nullptr;
    if (first.gameObject() != hero) {
        if (hit) *hit = first;
        return true;
    }
    // Reached only when the first hit was the hero, to look for an obstacle along the rest of the
    // ray; rayHits_ limits this to eight hits.
    const int n = sl::Physics::raycastAll(origin, direction, rayHits_.data(), int(rayHits_.size()), distance,
                                          obstacleMask, false);
    for (int i = 0; i < n; ++i)
        if (rayHits_[size_t(i)].gameObject() != hero) {
            if (hit) *hit = rayHits_[size_t(i)];
            return true;
        }
    return false;
}

// Watch enables the renderer again only after DrawFieldOfView has had its turn to refill the mesh
// emptied here.
void ViewCone::hideCone() {
    if (viewMesh) {
        viewMesh->clear();
        viewMesh->markChanged();
    }
    if (render) render->setEnabled(false);
}

void ViewCone::applyColor() {
    if (render) render->materialInstance().setColor("_Color", currentcustomColor);
}

}  // namespace game
