/*
 * Spins its object a little each frame, scaled by elapsed game time.
 */
#include "combat/Rotator.h"

#include "platform/core/Time.h"

namespace game {

SL_REGISTER(Rotator) { c.field("speed", &Rotator::speed); }

void Rotator::update() { transform().rotate({0, speed * sl::Time::deltaTime(), 0}); }

}  // namespace game
