// A wheel: while `isRotating`, turns its object about its own axes by
// `rotateDirection` x `rotateSpeed` degrees per second of game time (Euler
// angles, so the direction both picks the axes and weighs them).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class WheelController : public sl::Component {
    SL_COMPONENT(WheelController)
public:
    // Authored.
    sl::Vec3 rotateDirection{0, 0, 1};
    float rotateSpeed = 0;  // degrees per second
    bool isRotating = true;

    void update() override;
};

}  // namespace game
