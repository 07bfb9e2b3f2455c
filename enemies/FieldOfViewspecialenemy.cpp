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
    // As strong as a guard's cone: the boss's fan must read on the floor as
    // clearly as theirs, though it draws every other slice.
    .customColortrue = {1.0f, 0.04f, 0.04f, 0.62f},
    .customColorfalse = {1.0f, 0.78f, 0.10f, 0.36f},
    .drawnInBonus = true,
    .shape = {ViewConeShape::EdgeRule::EveryTwentieth, ViewConeShape::FanRule::AlternateSlices},
};

SL_REGISTER(FieldOfViewspecialenemy) {
    viewcone::coneFields(c);
    c.field("specialenemy", &FieldOfViewspecialenemy::specialenemy);
}

}  // namespace game
