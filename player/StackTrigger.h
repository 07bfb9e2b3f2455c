// A trigger volume that moves with the hero and hands every money bundle
// (tag "Pick") it touches to StackManager, which puts it on the hero's back.
// Kept apart from the coin volume so the two can have their own sizes.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class StackTrigger : public sl::Component {
    SL_COMPONENT(StackTrigger)
public:
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
