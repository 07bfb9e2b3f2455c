// The hero-start marker a colour map places (a white pixel): on its first
// frame it puts the hero, who stands in the game scene, on the marker, facing
// up the level (+z). The shipped levels draw it where the hero already stands.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class HeroStart : public sl::Component {
    SL_COMPONENT(HeroStart)
public:
    void start() override;
};

}  // namespace game
