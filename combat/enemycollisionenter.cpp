/*
 * Remembers the hero already struck and forgets it in onEnable, so each showing of the volume can
 * hurt that hero once.
 */
#include "combat/enemycollisionenter.h"

#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(enemycollisionenter) { c.field("DamageToPlayer", &enemycollisionenter::DamageToPlayer); }

void enemycollisionenter::onEnable() { struck_ = {}; }

void enemycollisionenter::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    auto* hero = other.gameObject().getComponent<movement>();
    // With DamageToPlayer at 1, three entries in one swing pass on 1, not 3.
    if (!hero || struck_.get() == hero) return;
    struck_ = hero;
    hero->DamageToPlayer(DamageToPlayer);
}

}  // namespace game
