#include "combat/enemycollisionenter.h"

#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(enemycollisionenter) { c.field("DamageToPlayer", &enemycollisionenter::DamageToPlayer); }

void enemycollisionenter::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    if (auto* hero = other.gameObject().getComponent<movement>()) hero->DamageToPlayer(DamageToPlayer);
}

}  // namespace game
