/*
 * Checks the tag before looking up the component, and returns after the first hit, so one call
 * damages at most one component.
 */
#include "combat/EnemyDamage.h"

#include "enemies/enemy.h"
#include "enemies/specialenemy.h"

namespace game {

bool damageEnemy(sl::GameObject& target, int damage) {
    if (target.tag == "enemy")
        if (auto* e = target.getComponent<enemy>()) {
            e->DamageToEnemy(damage);
            return true;
        }
    if (target.tag == "specialenemy")
        if (auto* s = target.getComponent<specialenemy>()) {
            s->DamageToEnemy(damage);
            return true;
        }
    return false;
}

}  // namespace game
