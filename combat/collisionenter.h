// A melee hit volume that strikes once: damages the guard or special enemy
// entering it, then switches itself off until its owner arms it again.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class collisionenter : public sl::Component {
    SL_COMPONENT(collisionenter)
public:
    int DamageToEnemy = 1;
    int DamageToitem = 1;  // not read by any rule
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
