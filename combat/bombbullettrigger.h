// The hero's bomb: damages the guard or special enemy it touches (no blast
// area) and vanishes on walls; otherwise it stays in play until thrown again.
#pragma once

#include "combat/HitRule.h"

namespace game {

class bombbullettrigger : public HitRule {
    SL_COMPONENT(bombbullettrigger)
public:
    void onCollisionEnter(const sl::Collision& contact) override;
};

}  // namespace game
