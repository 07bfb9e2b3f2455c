/*
 * Polls the hero's dooropen flag on each update and writes it to the animator with its negation,
 * so the door follows the flag both ways. Trigger events go through holdOpen, which can request
 * opening but not closing.
 */
#include "combat/Finishdoor.h"

#include "combat/Door.h"
#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(Finishdoor) {
    c.field("animator", &Finishdoor::animator);
    c.op("Starting", &Finishdoor::Starting);
}

namespace {
// Without a hero this is false, so update requests the closed state.
bool heroOpensDoors() { return movement::instance && movement::instance->dooropen; }
}  // namespace

void Finishdoor::Starting() {
    sl::Transform* frame = transform().child(0);
    sl::Transform* marker = frame ? frame->child(0) : nullptr;
    // If the hub, label or marker is absent, the label stays put and door setup continues.
    if (FixedObjects* hub = FixedObjects::instance.get(); hub && hub->texttransform3d && marker)
        hub->texttransform3d->setPosition(marker->position());
    animator = gameObject().getComponent<sl::Animator>();
    if (animator) animator->setBool("Doorstart", true);
    setDoorState(animator.get(), false, false);
}

void Finishdoor::update() {
    const bool open = heroOpensDoors();
    setDoorState(animator.get(), open, !open);
}

void Finishdoor::holdOpen(sl::Collider& other) {
    if (other.gameObject().tag == "Player" && heroOpensDoors()) setDoorState(animator.get(), true, false);
}

void Finishdoor::onTriggerEnter(sl::Collider& other) { holdOpen(other); }
void Finishdoor::onTriggerExit(sl::Collider& other) { holdOpen(other); }

}  // namespace game
