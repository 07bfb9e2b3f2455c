/*
 * Measures how far the item is from the hold point and, while it is held, snaps it there; nothing
 * runs until obje is set.
 */
#include "player/PickupObject.h"

#include "platform/physics/Rigidbody.h"

namespace game {

SL_REGISTER(PickupObject) {
    c.field("throwForce", &PickupObject::throwForce);
    c.field("objectPos", &PickupObject::objectPos);
    c.field("distance", &PickupObject::distance);
    c.field("obje", &PickupObject::obje);
    c.field("canHold", &PickupObject::canHold);
    c.field("item", &PickupObject::item);
    c.field("tempParent", &PickupObject::tempParent);
    c.field("isHolding", &PickupObject::isHolding);
    c.field("target", &PickupObject::target);
    c.field("speed", &PickupObject::speed);
    c.field("rb", &PickupObject::rb);
}

void PickupObject::update() {
    if (!obje) return;
    hold();
}

void PickupObject::hold() {
    if (!item || !tempParent) return;
    sl::Transform& held = item->transform();
    // Taken before the holding check, so it is current for loose items too; for a held item it is
    // the gap that the snap below closes.
    distance = sl::math::magnitude(held.position() - tempParent->transform().position());
    if (!isHolding || !canHold) return;
    // Held objects ride at the hold point and lose the motion they had.
    held.setPosition(tempParent->transform().position());
    objectPos = held.position();
    // The body is optional: an item without one is still carried by its transform.
    if (rb) {
        rb->setVelocity(sl::Vec3(0));
        rb->setAngularVelocity(sl::Vec3(0));
    }
}

}  // namespace game
