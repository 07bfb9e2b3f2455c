// The hero-start marker a colour map places (a white pixel): it puts the
// hero, who stands in the game scene, on the marker. It does so as the level
// is made (the loader activates the hub with the hero, then instantiates the
// level), before any physics tick or frame, so the hero never stands a moment
// at the game scene's own start: no coin there is taken and nothing jumps.
// The camera rig and the aim point, laid out around that start, move by the
// same amount, so the first frames show no glide either. Should the hero not
// exist yet when the marker wakes, the marker's first frame places him.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class HeroStart : public sl::Component {
    SL_COMPONENT(HeroStart)
public:
    void awake() override;
    void start() override;

private:
    void placeHero();
};

}  // namespace game
