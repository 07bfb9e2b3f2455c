// A guard's or special enemy's axe hit volume: hurts the hero entering it.
// The owner shows the volume for each swing (its animation events); one swing
// hurts a hero once, though the hero enters with both its mover and its
// trigger box, and the moving axe may leave and enter again mid-swing.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class movement;

class enemycollisionenter : public sl::Component {
    SL_COMPONENT(enemycollisionenter)
public:
    int DamageToPlayer = 1;
    void onEnable() override;
    void onTriggerEnter(sl::Collider& other) override;

private:
    sl::Ref<movement> struck_;  // the hero hit since the volume was last shown
};

}  // namespace game
