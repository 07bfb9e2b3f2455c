/*
 * Passes entering objects to damageEnemy and deactivates itself only when that call returns true,
 * so an entry it rejects leaves the volume armed.
 */
#include "combat/collisionenter.h"

#include "combat/EnemyDamage.h"
#include "platform/physics/Collider.h"

namespace game {

SL_REGISTER(collisionenter) {
    c.field("DamageToEnemy", &collisionenter::DamageToEnemy);
    c.field("DamageToitem", &collisionenter::DamageToitem);
}

void collisionenter::onTriggerEnter(sl::Collider& other) {
    if (damageEnemy(other.gameObject(), DamageToEnemy)) gameObject().setActive(false);
}

}  // namespace game
