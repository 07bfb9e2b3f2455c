#include "enemies/ViewCone.h"

#include <cmath>

#include "enemies/ViewConeClient.h"
#include "flow/FixedObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace game {

namespace {

bool levelIsBonus(const sl::Scene& scene) {
    const sl::GameObject* level = scene.findWithTag("level");
    return level && level->name == "bonus";
}

}  // namespace

sl::Json ViewCone::describeMesh(const sl::Mesh* mesh) {
    if (!mesh) return nullptr;
    return {{"name", mesh->name}, {"vertices", mesh->vertices.size()}, {"triangles", mesh->indices.size() / 3}};
}

ViewConeClient* ViewCone::client() const { return dynamic_cast<ViewConeClient*>(servedEnemy().get()); }

void ViewCone::Starting() {
    FixedObjects* hub = FixedObjects::instance.get();
    sl::GameObject* hero = hub ? hub->Player.get() : nullptr;
    Player = hero ? hero->getComponent<movement>() : movement::instance.get();
    servedEnemy() = nullptr;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<ViewConeClient*>(c.get())) {
            servedEnemy() = c.get();
            break;
        }
    render = viewMeshFilter ? viewMeshFilter->getComponent<sl::MeshRenderer>() : nullptr;

    const ViewConeVariant& v = variant();
    meshResolution = v.meshResolution;
    maskCutawayDst = v.maskCutawayDst;
    viewAngle = v.viewAngle;
    maxAngle = v.maxAngle;
    bonus_ = levelIsBonus(gameObject().scene());
    viewRadius = bonus_ ? v.bonusViewRadius : v.viewRadius;
    maxRadius = bonus_ ? v.bonusMaxRadius : v.maxRadius;

    viewMesh = std::make_shared<sl::Mesh>();
    viewMesh->name = "View Mesh";
    if (render) render->sharedMesh = viewMesh;

    customColorfalse = v.customColorfalse;
    customColortrue = v.customColortrue;
    currentcustomColor = customColorfalse;
    applyColor();

    nearby_.assign(size_t(colliderCount()), nullptr);
}

void ViewCone::Watch() {
    const FixedObjects* hub = FixedObjects::instance.get();
    const movement* hero = Player.get();
    ViewConeClient* enemy = client();
    const bool dead = enemy && enemy->viewConeOwnerDead();

    if (hub && hub->enemycounts > 0 && hero && hero->start_ && hero->say > 0 && !hero->finish && !hero->die && !dead)
        isInFov = InFOV(transform(), maxAngle, maxRadius);

    if (isInFov) {
        if (!dead && (!bonus_ || variant().drawnInBonus)) {
            DrawFieldOfView();
            if (render) render->setEnabled(true);
            applyColor();
        }
        const bool seen = !visibleTargets.empty();
        if (enemy) enemy->setViewtestFromCone(seen);
        currentcustomColor = seen ? customColortrue : customColorfalse;
    } else {
        if (enemy) enemy->setViewtestFromCone(false);
        hideCone();
    }
    if (dead) hideCone();
}

bool ViewCone::InFOV(sl::Transform& checkingObject, float maxAngle, float maxRadius) {
    visibleTargets.clear();
    if (nearby_.size() != size_t(colliderCount())) nearby_.assign(size_t(colliderCount()), nullptr);
    const sl::Vec3 origin = checkingObject.position();
    const sl::Vec3 forward = checkingObject.forward();
    const sl::Transform* heroTransform = Player ? &Player->transform() : nullptr;
    const int n = sl::Physics::overlapSphere(origin, maxRadius, nearby_.data(), int(nearby_.size()));
    for (int i = 0; i < n; ++i) {
        sl::Collider* c = nearby_[size_t(i)];
        // Only the hero can pass, so nothing else needs its sight ray.
        if (!c || &c->transform() != heroTransform) continue;
        sl::Transform& target = c->transform();
        const sl::Vec3 toTarget = target.position() - origin;
        sl::Vec3 d = sl::math::normalized(toTarget);
        d.y *= float(zero);
        if (sl::math::angle(forward, d) > maxAngle) continue;
        if (sl::Physics::raycast(origin, toTarget, nullptr, maxRadius)) {
            FindVisibleTargets(target);
            return true;
        }
    }
    visibleTargets.clear();
    return false;
}

void ViewCone::FindVisibleTargets(sl::Transform& target) {
    const sl::Vec3 position = transform().position();
    const sl::Vec3 d = sl::math::normalized(target.position() - position);
    if (sl::math::angle(d, transform().forward()) >= viewAngle / 2) return;
    const float r = glm::distance(position, target.position());
    if (r > viewRadius + 1) return;
    // Trigger volumes (the hero's catch zones, stand-off zones) do not block sight.
    if (!sl::Physics::raycast(position, d, nullptr, r, obstacleMask, false)) visibleTargets.push_back(&target);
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
    if (sl::Physics::raycast(position, d, &hit, viewRadius, obstacleMask, false))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, position + d * viewRadius, viewRadius, globalAngle};
}

EdgeInfo ViewCone::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    return ViewConeMesh::FindEdge(*this, minViewCast, maxViewCast, edgeResolveIterations, edgeDstThreshold);
}

sl::Vec3 ViewCone::DirFromAngle(float angleInDegrees, bool angleIsGlobal) {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * sl::math::kDegToRad;
    return {std::sin(a), 0, std::cos(a)};
}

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
