// A stand-off zone in front of a guard: the hero entering it with a target in
// view stops in cover mode (aim mode in the bonus level), and the guard gets
// 6 hit points for the duel. Fires once; in the bonus level it always fires.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class area : public sl::Component {
    SL_COMPONENT(area)
public:
    void start() override;
    void onTriggerEnter(sl::Collider& other) override;

private:
    void spend();
};

}  // namespace game
