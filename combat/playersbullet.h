// Damage values carried by a hero projectile; nothing reads them.
#pragma once

#include "combat/HitRule.h"

namespace game {

class playersbullet : public HitRule {
    SL_COMPONENT(playersbullet)
};

}  // namespace game
