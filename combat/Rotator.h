// A spinner: turns its object about its own up axis at `speed` degrees per
// second of game time (still while the game is frozen).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class Rotator : public sl::Component {
    SL_COMPONENT(Rotator)
public:
    float speed = 0;  // authored, degrees per second

    void update() override;
};

}  // namespace game
