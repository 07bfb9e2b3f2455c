/*
 * Supplies the numbers and mesh shape that make the shared cone a special enemy's, and registers
 * the shared fields plus its own owner reference.
 */
#include "enemies/FieldOfViewspecialenemy.h"

#include "platform/render/MeshRenderer.h"
#include "player/movement.h"

namespace game {

// Normal and bonus radii are equal, so the bonus level changes neither reach nor drawing here.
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
    viewcone::coneFields(c);
    c.field("specialenemy", &FieldOfViewspecialenemy::specialenemy);
}

}  // namespace game
