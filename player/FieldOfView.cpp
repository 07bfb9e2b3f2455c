/*
 * Decides on every physics tick whether the hero has an enemy in view, in two stages.
 * fixedUpdate() first runs InFOV(), a wide reach test by tag that drives the indicator; when a
 * candidate passes, that calls FindVisibleTargets1(), which applies the narrower cone and the
 * obstacle test and fills visibleTargets. fixedUpdate() then turns that list into the hero's
 * viewtest flag, so the search has to come before the flag is set.
 */
#include "player/FieldOfView.h"

#include "platform/render/MeshRenderer.h"

#include "flow/FixedObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(FieldOfView) {
    c.field("viewRadius", &FieldOfView::viewRadius);
    c.field("viewAngle", &FieldOfView::viewAngle);
    c.property("targetMask", "layers", [](const FieldOfView& f) { return sl::Json(f.targetMask); },
               [](FieldOfView& f, const sl::Json& v, std::string& err) {
                   return sl::Layers::maskFromJson(v, f.targetMask, err);
               });
    c.property("obstacleMask", "layers", [](const FieldOfView& f) { return sl::Json(f.obstacleMask); },
               [](FieldOfView& f, const sl::Json& v, std::string& err) {
                   return sl::Layers::maskFromJson(v, f.obstacleMask, err);
               });
    c.field("visibleTargets", &FieldOfView::visibleTargets);
    c.field("viewMeshFilter", &FieldOfView::viewMeshFilter);
    c.field("isInFov", &FieldOfView::isInFov);
    c.field("maxAngle", &FieldOfView::maxAngle);
    c.field("maxRadius", &FieldOfView::maxRadius);
    c.field("newviewRadius1", &FieldOfView::newviewRadius1);
    c.field("newviewRadius2", &FieldOfView::newviewRadius2);
    c.field("collidercount", &FieldOfView::collidercount);
}

void FieldOfView::awake() {
    // A second view destroys its own object.
    if (instance && instance.get() != this) {
        sl::GameObject::destroy(&gameObject());
        return;
    }
    // A second view has already returned above, so the first one stays the instance.
    instance = this;
}

}  // namespace game

namespace game {

void FieldOfView::start() {
    if (!viewMeshFilter) return;
    std::vector<sl::MeshRenderer*> renderers;
    viewMeshFilter->getComponentsInChildren<sl::MeshRenderer>(renderers, true);
    for (sl::MeshRenderer* r : renderers) {
        r->resolvedMesh();
        r->resolvedMaterial();
    }
}

void FieldOfView::showIndicator(bool visible) {
    if (viewMeshFilter && viewMeshFilter->transform().childCount() > 0)
        viewMeshFilter->transform().children()[0]->gameObject().setActive(visible);
}

// The two radii differ: an enemy 9 units off can pass the reach test (maxRadius 11) and show the
// indicator, yet lie outside viewRadius 7.3 and leave viewtest false.
void FieldOfView::fixedUpdate() {
    movement* hero = movement::instance.get();
    FixedObjects* hub = FixedObjects::instance.get();
    if (!hero || !hub || !hero->start_ || hero->die || hero->finish || hero->say <= 0 || hub->enemycounts <= 0) {
        showIndicator(false);
        if (hero) hero->viewtest = false;
        return;
    }
    isInFov = InFOV(transform(), maxAngle, maxRadius);
    showIndicator(isInFov);
    // Walking backwards narrows the view; the search above used last tick's radius.
    viewRadius = hub->move.z >= 0 ? newviewRadius1 : newviewRadius2;
    // With targets in the list but HP below 1, neither branch runs and viewtest keeps its former
    // value.
    if (visibleTargets.empty()) hero->viewtest = false;
    else if (hero->HP >= 1) hero->viewtest = true;
}

// The query can return no more than collidercount colliders, and those of every tag take up room
// in it. An angle between two directions never exceeds 180 degrees, so the default maxAngle of 360
// turns no enemy away.
bool FieldOfView::InFOV(sl::Transform& from, float angleLimit, float radius) {
    reach_.resize(size_t(std::max(collidercount, 0)));
    const sl::Vec3 origin = from.position();
    const int n = sl::Physics::overlapSphere(origin, radius, reach_.data(), int(reach_.size()));
    for (int i = 0; i < n; ++i) {
        sl::Collider* c = reach_[size_t(i)];
        const std::string& tag = c->gameObject().tag;
        if (tag != "enemy" && tag != "specialenemy") continue;
        const sl::Vec3 target = c->transform().position();
        sl::Vec3 dir = target - origin;
        dir = sl::math::magnitude(dir) > 1e-5f ? sl::math::normalized(dir) : sl::Vec3(0);
        dir.y = 0;
        if (sl::math::angle(from.forward(), dir) > angleLimit) continue;
        // This ray has no layer mask and its hit is not compared with the enemy, so whether an
        // obstacle stands between is settled only in FindVisibleTargets1(). A true result
        // therefore does not promise that visibleTargets holds anything.
        if (sl::Physics::raycast(origin, sl::math::normalized(target - origin), nullptr, radius)) {
            FindVisibleTargets1();
            return true;
        }
    }
    // Reached only when no candidate passed; without this, targets from an earlier tick would keep
    // viewtest true.
    visibleTargets.clear();
    return false;
}

void FieldOfView::FindVisibleTargets1() {
    visibleTargets.clear();
    visible_.resize(size_t(std::max(collidercount, 1)));
    const sl::Vec3 origin = transform().position();
    const int n = sl::Physics::overlapSphere(origin, viewRadius, visible_.data(), int(visible_.size()), targetMask);
    // Only every sixth result is examined.
    for (int i = 0; i < n; i += 6) {
        sl::Transform& target = visible_[size_t(i)]->transform();
        sl::Vec3 dir = target.position() - origin;
        const float dist = sl::math::magnitude(dir);
        dir = dist > 1e-5f ? dir / dist : sl::Vec3(0);
        // viewAngle is the full width of the cone: 71 allows 35.5 degrees to either side of
        // forward. The ray stops at the target's distance, so an obstacle behind it does not hide
        // it.
        if (sl::math::angle(dir, transform().forward()) < viewAngle / 2 &&
            !sl::Physics::raycast(origin, dir, nullptr, dist, obstacleMask)) {
            visibleTargets.emplace_back(&target);
            if (movement::instance) movement::instance->nearestEnemy = &target;
        }
    }
}

}  // namespace game
