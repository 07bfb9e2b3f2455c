/*
 * Counts how many of the hero's colliders are inside the beam, so that damage falls only on the
 * step from none to one.
 */
#include "combat/lasertrigger.h"

#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(lasertrigger) {}

void lasertrigger::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    if (heroCollidersInside_++ > 0) return;  // another of the hero's colliders is in already
    if (auto* hero = other.gameObject().getComponent<movement>()) hero->DamageToPlayer(kDamage);
}

void lasertrigger::onTriggerExit(sl::Collider& other) {
    // After onDisable has cleared the count, a late exit must not take it below zero, or the next
    // crossing would hurt twice.
    if (other.gameObject().tag != "Player" || heroCollidersInside_ == 0) return;
    --heroCollidersInside_;
}

}  // namespace game
