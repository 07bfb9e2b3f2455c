/*
 * Forwards every trigger entry to damageEnemy with its own damage value; the result is ignored, so
 * the volume never switches itself off.
 */
#include "combat/playerscollisionenter.h"

#include "combat/EnemyDamage.h"
#include "platform/physics/Collider.h"

namespace game {

SL_REGISTER(playerscollisionenter) {
    c.field("DamageToEnemy", &playerscollisionenter::DamageToEnemy);
    c.field("DamageToitem", &playerscollisionenter::DamageToitem);
}

void playerscollisionenter::onTriggerEnter(sl::Collider& other) { damageEnemy(other.gameObject(), DamageToEnemy); }

}  // namespace game
