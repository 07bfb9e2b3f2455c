#include "enemies/FieldOfViewenemy.h"

#include "platform/render/MeshRenderer.h"
#include "player/movement.h"

namespace game {

const ViewConeVariant FieldOfViewenemy::kVariant{
    .viewAngle = 75,
    .viewRadius = 7.5f,
    .bonusViewRadius = 12.5f,
    .maxRadius = 11,
    .bonusMaxRadius = 12.5f,
    .maxAngle = 180,
    .meshResolution = 0.1f,
    .maskCutawayDst = 0.2f,
    .customColortrue = {0.8867924f, 0, 0.05574125f, 0.2627451f},
    .customColorfalse = {0.7372549f, 0.4627451f, 0.05098039f, 0.2411765f},
    .drawnInBonus = false,
    .shape = {ViewConeShape::EdgeRule::EarlyRays, ViewConeShape::FanRule::AllButLastTwo},
};

SL_REGISTER(FieldOfViewenemy) {
    c.field("viewRadius", &FieldOfViewenemy::viewRadius);
    c.field("viewAngle", &FieldOfViewenemy::viewAngle);
    viewcone::maskField(c, "targetMask", &ViewCone::targetMask);
    viewcone::maskField(c, "obstacleMask", &ViewCone::obstacleMask);
    c.field("visibleTargets", &FieldOfViewenemy::visibleTargets);
    c.field("meshResolution", &FieldOfViewenemy::meshResolution);
    c.field("edgeResolveIterations", &FieldOfViewenemy::edgeResolveIterations);
    c.field("edgeDstThreshold", &FieldOfViewenemy::edgeDstThreshold);
    c.field("maskCutawayDst", &FieldOfViewenemy::maskCutawayDst);
    c.field("viewMeshFilter", &FieldOfViewenemy::viewMeshFilter);
    viewcone::meshField(c);
    c.field("customColortrue", &FieldOfViewenemy::customColortrue);
    c.field("currentcustomColor", &FieldOfViewenemy::currentcustomColor);
    c.field("customColorfalse", &FieldOfViewenemy::customColorfalse);
    c.field("maxAngle", &FieldOfViewenemy::maxAngle);
    c.field("maxRadius", &FieldOfViewenemy::maxRadius);
    c.field("isInFov", &FieldOfViewenemy::isInFov);
    c.field("Player", &FieldOfViewenemy::Player);
    c.field("Enemy", &FieldOfViewenemy::Enemy);
    c.field("render", &FieldOfViewenemy::render);
    c.field("zero", &FieldOfViewenemy::zero);
    c.staticField("collidercount", &FieldOfViewenemy::collidercount);
    c.op("DrawFieldOfView", &FieldOfViewenemy::DrawFieldOfView);
    c.op("ViewCast", &FieldOfViewenemy::ViewCast);
    c.op("DirFromAngle", &FieldOfViewenemy::DirFromAngle);
}

}  // namespace game
