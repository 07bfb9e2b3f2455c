#include "enemies/FieldOfViewspecialenemy.h"

#include "platform/render/MeshRenderer.h"
#include "player/movement.h"

namespace game {

const ViewConeVariant FieldOfViewspecialenemy::kVariant{
    .viewAngle = 90,
    .viewRadius = 7.9f,
    .bonusViewRadius = 7.9f,
    .maxRadius = 9,
    .bonusMaxRadius = 9,
    .maxAngle = 180,
    .meshResolution = 0.1f,
    .maskCutawayDst = 0.5f,
    .customColortrue = {0.8867924f, 0, 0.05574125f, 0.1627451f},
    .customColorfalse = {0.7372549f, 0.4627451f, 0.05098039f, 0.1411765f},
    .drawnInBonus = true,
    .shape = {ViewConeShape::EdgeRule::EveryTwentieth, ViewConeShape::FanRule::AlternateSlices},
};

SL_REGISTER(FieldOfViewspecialenemy) {
    c.field("viewRadius", &FieldOfViewspecialenemy::viewRadius);
    c.field("viewAngle", &FieldOfViewspecialenemy::viewAngle);
    viewcone::maskField(c, "targetMask", &ViewCone::targetMask);
    viewcone::maskField(c, "obstacleMask", &ViewCone::obstacleMask);
    c.field("visibleTargets", &FieldOfViewspecialenemy::visibleTargets);
    c.field("meshResolution", &FieldOfViewspecialenemy::meshResolution);
    c.field("edgeResolveIterations", &FieldOfViewspecialenemy::edgeResolveIterations);
    c.field("edgeDstThreshold", &FieldOfViewspecialenemy::edgeDstThreshold);
    c.field("maskCutawayDst", &FieldOfViewspecialenemy::maskCutawayDst);
    c.field("viewMeshFilter", &FieldOfViewspecialenemy::viewMeshFilter);
    viewcone::meshField(c);
    c.field("currentcustomColor", &FieldOfViewspecialenemy::currentcustomColor);
    c.field("customColorfalse", &FieldOfViewspecialenemy::customColorfalse);
    c.field("isInFov", &FieldOfViewspecialenemy::isInFov);
    c.field("maxAngle", &FieldOfViewspecialenemy::maxAngle);
    c.field("maxRadius", &FieldOfViewspecialenemy::maxRadius);
    c.field("customColortrue", &FieldOfViewspecialenemy::customColortrue);
    c.field("Player", &FieldOfViewspecialenemy::Player);
    c.field("specialenemy", &FieldOfViewspecialenemy::specialenemy);
    c.field("render", &FieldOfViewspecialenemy::render);
    c.field("zero", &FieldOfViewspecialenemy::zero);
    c.staticField("collidercount", &FieldOfViewspecialenemy::collidercount);
    c.op("DrawFieldOfView", &FieldOfViewspecialenemy::DrawFieldOfView);
    c.op("ViewCast", &FieldOfViewspecialenemy::ViewCast);
    c.op("DirFromAngle", &FieldOfViewspecialenemy::DirFromAngle);
}

}  // namespace game
