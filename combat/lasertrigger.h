// A laser beam: takes 5 from the hero on every entry (not while it stays).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class lasertrigger : public sl::Component {
    SL_COMPONENT(lasertrigger)
public:
    static constexpr int kDamage = 5;
    void onTriggerEnter(sl::Collider& other) override;
};

}  // namespace game
