#include "combat/EnemyDamage.h"

#include "enemies/enemy.h"

namespace game {

bool damageEnemy(sl::GameObject& target, int damage) {
    if (target.tag == "enemy")
        if (auto* e = target.getComponent<enemy>()) {
            e->DamageToEnemy(damage);
            return true;
        }
    if (target.tag == "specialenemy")
        if (sl::Component* s = target.getComponent("specialenemy")) {
            s->call("DamageToEnemy", sl::Json::array({damage}));
            return true;
        }
    return false;
}

}  // namespace game
