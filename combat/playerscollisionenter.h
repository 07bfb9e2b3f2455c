// A melee hit volume that stays armed: every enemy entering it is struck once per entry.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class playerscollisionenter : public sl::Component {
    SL_COMPONENT(playerscollisionenter)
public:
    int DamageToEnemy = 1;
    int DamageToitem = 1;  // not read by any rule
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
