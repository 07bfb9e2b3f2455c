/*
 * Registers the shared damage fields and handles no contacts itself.
 */
#include "combat/playersbullet.h"

namespace game {

SL_REGISTER(playersbullet) { describeDamage(c); }

}  // namespace game
