/*
 * Turns its object each frame along an authored direction while a flag is set.
 */
#include "combat/WheelController.h"

#include "platform/core/Time.h"

namespace game {

SL_REGISTER(WheelController) {
    c.field("rotateDirection", &WheelController::rotateDirection);
    c.field("rotateSpeed", &WheelController::rotateSpeed);
    c.field("isRotating", &WheelController::isRotating);
}

void WheelController::update() {
    // A direction of (0, 0, 2) at speed 90 turns 180 degrees per second about z.
    if (isRotating) transform().rotate(rotateDirection * (rotateSpeed * sl::Time::deltaTime()));
}

}  // namespace game
