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
    // Drawn unlit and blended over floors of every level colour: a clear
    // orange-yellow while the hero is unseen, and a red strong enough that it
    // never reads as brown over a green or grey floor once it is seen.
    .customColortrue = {1.0f, 0.04f, 0.04f, 0.62f},
    .customColorfalse = {1.0f, 0.78f, 0.10f, 0.36f},
    .drawnInBonus = false,
    .shape = {ViewConeShape::EdgeRule::EarlyRays, ViewConeShape::FanRule::AllButLastTwo},
};

SL_REGISTER(FieldOfViewenemy) {
    viewcone::coneFields(c);
    c.field("Enemy", &FieldOfViewenemy::Enemy);
}

}  // namespace game
