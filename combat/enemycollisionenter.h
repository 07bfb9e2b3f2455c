// A guard's axe hit volume: hurts the hero entering it.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class enemycollisionenter : public sl::Component {
    SL_COMPONENT(enemycollisionenter)
public:
    int DamageToPlayer = 1;
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
