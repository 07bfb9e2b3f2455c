// The special enemies' bullet: a trigger contact with a wall, the hero or the
// floor sends the front three bullets of the volley back to their pool; the
// hero is hurt once.
#pragma once

#include "combat/HitRule.h"

namespace game {

class specialenemybullettrigger : public HitRule {
    SL_COMPONENT(specialenemybullettrigger)
public:
    void onTriggerEnter(sl::Collider& other) override;

private:
    void parkVolley();
};

}  // namespace game
