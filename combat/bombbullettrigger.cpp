/*
 * Reacts to the bomb's collisions by the tag of what it hits; other tags change nothing.
 */
#include "combat/bombbullettrigger.h"

namespace game {

SL_REGISTER(bombbullettrigger) { describeDamage(c); }

void bombbullettrigger::onCollisionEnter(const sl::Collision& contact) {
    if (!contact.gameObject) return;
    const std::string& tag = contact.gameObject->tag;
    if (tag == "Wall") {
        gameObject().setActive(false);
    } else if (tag == "enemy" || tag == "specialenemy") {
        // The bomb stays active here, so each new enemy contact calls damageEnemy again.
        shakeCamera();
        damageEnemy(*contact.gameObject);
    }
}

}  // namespace game
