// The hero's bullet: takes the look of the chosen gun, damages the guard or
// special enemy it strikes (and shakes the camera), and goes back to its pool
// on walls, enemies and the floor.
#pragma once

#include <vector>

#include "combat/HitRule.h"

namespace game {

class bullettrigger : public HitRule {
    SL_COMPONENT(bullettrigger)
public:
    std::vector<sl::Ref<sl::GameObject>> gunbullet;  // one look per gun, in catalogue order

    void start() override;
    void update() override;
    void onCollisionEnter(const sl::Collision& contact) override;
    void gunbulletselect();
};

}  // namespace game
