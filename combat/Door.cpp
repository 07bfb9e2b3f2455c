/*
 * Turns trigger entries and exits into two opposite animator booleans, both written through
 * setDoorState. Starting must find the animator first; until then the field's own value is used.
 */
#include "combat/Door.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(Door) {
    c.field("animator", &Door::animator);
    c.op("Starting", &Door::Starting);
}

// A null animator makes this a no-op, so callers pass theirs unchecked.
void setDoorState(sl::Animator* animator, bool open, bool close) {
    if (!animator) return;
    animator->setBool("Dooropen", open);
    animator->setBool("Doorclose", close);
}

void Door::awake() { sl::registerInstance(instance, this); }

void Door::Starting() {
    animator = gameObject().getComponent<sl::Animator>();
    if (animator) animator->setBool("Doorstart", true);
    // Neither clip is requested until the first trigger event.
    setDoorState(animator.get(), false, false);
}

void Door::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag == "Player") setDoorState(animator.get(), true, false);
}

void Door::onTriggerExit(sl::Collider& other) {
    if (other.gameObject().tag == "Player") setDoorState(animator.get(), false, true);
}

}  // namespace game
