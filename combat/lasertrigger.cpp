/*
 * Sends a fixed 5 to the hero's DamageToPlayer per entry and keeps no memory, so two entries send
 * 10.
 */
#include "combat/lasertrigger.h"

#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(lasertrigger) {}

void lasertrigger::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    if (auto* hero = other.gameObject().getComponent<movement>()) hero->DamageToPlayer(kDamage);
}

}  // namespace game
