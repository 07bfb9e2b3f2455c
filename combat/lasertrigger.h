// A laser beam: takes 5 from the hero on every entry (not while it stays).
//
// The hero is more than one collider (its mover and its trigger box), and
// each reports its own enter and exit; the hero has entered the beam when the
// first of them comes in, and left it when the last one is out. So one
// crossing costs 5, however many of its colliders pass through the beam.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class lasertrigger : public sl::Component {
    SL_COMPONENT(lasertrigger)
public:
    static constexpr int kDamage = 5;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;
    // A beam switched off forgets who was in it: switched on again, it hurts
    // whoever comes in next.
    void onDisable() override { heroCollidersInside_ = 0; }

private:
    int heroCollidersInside_ = 0;
};

}  // namespace game
