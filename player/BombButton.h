// The round bomb button of the game canvas: a tap throws exactly as the Space
// key does (curve::requestThrow on the hero's bomb arc). Phones have no Space
// key, so this is the touch way to throw.
//
// Sits on a small control object of the menu canvas and shows `button` only
// while no screen or panel of the menu is open (hero screen, gun screen,
// pause, game over, level complete, game complete, levels, credits, privacy).
// The control object itself stays active so its tick keeps running.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class BombButton : public sl::Component {
    SL_COMPONENT(BombButton)
public:
    sl::Ref<sl::GameObject> button;

    void update() override;
    void Throw();

    // True while any screen or panel of the menu is open.
    static bool menuScreenOpen();
};

}  // namespace game
