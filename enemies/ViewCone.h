// What the guards' and the special enemies' view cones share: detection (a
// cheap proximity stage, then the real view test against the obstacle layers)
// and the translucent fan drawn on the floor while the hero is near, orange
// while the hero is not seen and red once it is.
//
// FieldOfViewenemy and FieldOfViewspecialenemy derive from it and differ only
// by their ViewConeVariant (start values, colours, mesh shape, whether the
// cone shows in the bonus level) and by the tick they run in. Reads the hub's
// `enemycounts` and `Player`, the hero's `start`, `say`, `finish`, `die`, and
// the served enemy through ViewConeClient.
#pragma once

#include <array>
#include <vector>

#include "enemies/ViewConeMesh.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace sl {
class Collider;
class Mesh;
class MeshRenderer;
}  // namespace sl

namespace game {

class movement;
class ViewConeClient;

// The start values and rules in which the two cones differ.
struct ViewConeVariant {
    float viewAngle;
    float viewRadius, bonusViewRadius;
    float maxRadius, bonusMaxRadius;
    float maxAngle;
    float meshResolution;
    float maskCutawayDst;
    sl::Color customColortrue, customColorfalse;
    bool drawnInBonus;
    ViewConeShape shape;
};

class ViewCone : public sl::Component, public ViewCaster {
public:
    float viewRadius = 7.5f;
    float viewAngle = 75;
    sl::Layers::Mask targetMask = sl::Layers::kAll;  // authored, not read
    sl::Layers::Mask obstacleMask = 0;
    std::vector<sl::Ref<sl::Transform>> visibleTargets;
    float meshResolution = 0.1f;
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float maskCutawayDst = 0.2f;
    // The object showing the cone: a child at the enemy's origin, unturned (the
    // mesh is built in the enemy's own frame), with a translucent material.
    sl::Ref<sl::GameObject> viewMeshFilter;
    std::shared_ptr<sl::Mesh> viewMesh;
    sl::Color customColortrue{0.8867924f, 0, 0.05574125f, 0.2627451f};
    sl::Color currentcustomColor{0.7372549f, 0.4627451f, 0.05098039f, 0.2411765f};
    sl::Color customColorfalse{0.7372549f, 0.4627451f, 0.05098039f, 0.2411765f};
    float maxAngle = 180;
    float maxRadius = 11;
    bool isInFov = false;
    sl::Ref<movement> Player;
    sl::Ref<sl::MeshRenderer> render;
    int zero = 0;

    void start() override { Starting(); }

    // First frame: references, start values, the empty mesh, the colour.
    void Starting();

    // Detection and display; the derived cone calls it from its tick.
    void Watch();

    bool InFOV(sl::Transform& checkingObject, float maxAngle, float maxRadius);
    void FindVisibleTargets(sl::Transform& target);
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) override;
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    sl::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal);

    // The served enemy found at the first frame; null until one implements ViewConeClient.
    ViewConeClient* client() const;
    // The view points of the last rebuild, in world space.
    const std::vector<sl::Vec3>& viewPoints() const { return cone_.points(); }
    static sl::Json describeMesh(const sl::Mesh* mesh);

protected:
    virtual const ViewConeVariant& variant() const = 0;
    virtual int colliderCount() const = 0;
    // The `Enemy` / `specialenemy` field.
    virtual sl::Ref<sl::Component>& servedEnemy() = 0;
    virtual const sl::Ref<sl::Component>& servedEnemy() const = 0;

private:
    // Fills candidates_ with the hero's colliders that overlap the sphere;
    // false when that needs the physics world's overlap test.
    bool heroCollidersNear(const sl::GameObject& hero, const sl::Vec3& origin, float radius);
    // First obstacle along a sight ray, within `distance`.
    bool obstacleRay(const sl::Vec3& origin, const sl::Vec3& direction, float distance, sl::RaycastHit* hit);
    void hideCone();
    void applyColor();

    ViewConeMesh cone_;
    std::vector<sl::Collider*> nearby_;  // proximity buffer, sized once to colliderCount()
    std::vector<sl::Collider*> candidates_;  // the hero's colliders within the proximity radius
    std::array<sl::RaycastHit, 8> rayHits_;  // sight rays that first meet the hero's body
    bool bonus_ = false;
};

// Registration helpers for the derived cones, which list their fields in
// their own declared orders.
namespace viewcone {

// A layer-mask field, authored as a number or a list of layer names.
template <class T>
void maskField(sl::ClassBuilder<T>& c, const char* name, sl::Layers::Mask ViewCone::*member) {
    c.property(
        name, "layers", [member](const T& f) { return sl::Json(f.*member); },
        [member](T& f, const sl::Json& v, std::string& err) { return sl::Layers::maskFromJson(v, f.*member, err); });
}

// The cone mesh as the state dump shows it: its name and sizes.
template <class T>
void meshField(sl::ClassBuilder<T>& c) {
    c.property("viewMesh", "mesh", [](const T& f) { return ViewCone::describeMesh(f.viewMesh.get()); });
}

// The fields and operations both guard cones (FieldOfViewenemy and
// FieldOfViewspecialenemy) expose; each adds its owner reference and its own
// static collider count.
template <class T>
void coneFields(sl::ClassBuilder<T>& c) {
    c.field("viewRadius", &T::viewRadius);
    c.field("viewAngle", &T::viewAngle);
    maskField(c, "targetMask", &ViewCone::targetMask);
    maskField(c, "obstacleMask", &ViewCone::obstacleMask);
    c.field("visibleTargets", &T::visibleTargets);
    c.field("meshResolution", &T::meshResolution);
    c.field("edgeResolveIterations", &T::edgeResolveIterations);
    c.field("edgeDstThreshold", &T::edgeDstThreshold);
    c.field("maskCutawayDst", &T::maskCutawayDst);
    c.field("viewMeshFilter", &T::viewMeshFilter);
    meshField(c);
    c.field("customColortrue", &T::customColortrue);
    c.field("currentcustomColor", &T::currentcustomColor);
    c.field("customColorfalse", &T::customColorfalse);
    c.field("maxAngle", &T::maxAngle);
    c.field("maxRadius", &T::maxRadius);
    c.field("isInFov", &T::isInFov);
    c.field("Player", &T::Player);
    c.field("render", &T::render);
    c.field("zero", &T::zero);
    c.staticField("collidercount", &T::collidercount);
    c.op("DrawFieldOfView", &T::DrawFieldOfView);
    c.op("ViewCast", &T::ViewCast);
    c.op("DirFromAngle", &T::DirFromAngle);
}

}  // namespace viewcone

}  // namespace game
