// The guards' bullet: hurts the hero it strikes unless the hero is in cover
// (a trigger contact hurts whatever the cover), goes back to its pool on
// walls, the hero and the floor, and after 10.2 s when it hits anything else.
#pragma once

#include "combat/HitRule.h"

namespace game {

class enemybullettrigger : public HitRule {
    SL_COMPONENT(enemybullettrigger)
public:
    void onCollisionEnter(const sl::Collision& contact) override;
    void onTriggerEnter(sl::Collider& other) override;

private:
    sl::Routine parkLater();
};

}  // namespace game
