/*
 * Deactivates its object through a timed routine, so no per-frame counting is needed.
 */
#include "combat/destroyblood.h"

namespace game {

SL_REGISTER(destroyblood) {}

sl::Routine destroyblood::hide() {
    co_await sl::wait(0.5f);
    gameObject().setActive(false);
}

}  // namespace game
