/*
 * Hands objects tagged "Pick" that enter the volume to StackManager for upward stacking, and
 * ignores them while no manager exists.
 */
#include "player/StackTrigger.h"

#include "platform/physics/Collider.h"
#include "player/StackManager.h"

namespace game {

SL_REGISTER(StackTrigger) {}

void StackTrigger::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Pick" || !StackManager::instance) return;
    StackManager::instance->PickUp(&other.gameObject(), true, "Untagged", true);
}

}  // namespace game
