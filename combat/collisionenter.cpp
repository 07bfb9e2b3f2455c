#include "combat/collisionenter.h"

#include "enemies/enemy.h"
#include "platform/physics/Collider.h"

namespace game {

SL_REGISTER(collisionenter) {
    c.field("DamageToEnemy", &collisionenter::DamageToEnemy);
    c.field("DamageToitem", &collisionenter::DamageToitem);
}

bool strikeEnemy(sl::GameObject& target, int damage) {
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

void collisionenter::onTriggerEnter(sl::Collider& other) {
    if (strikeEnemy(other.gameObject(), DamageToEnemy)) gameObject().setActive(false);
}

}  // namespace game
