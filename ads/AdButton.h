// Makes an interface button call an ad placement as well: on every click,
// before the button's own operation (so an interstitial is up before the
// scene reloads under it), it calls `operation` on the first component of
// `placement` that has it. With `levelInterval` > 0 it calls only when the
// stored level number is a multiple of it: on the level-complete panel, where
// the number has already moved on, 3 means after every third level won.
// Authored in the game scene (the game-over "Try Again" button, the
// level-complete "Next Level" button).
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace game {

class AdButton : public sl::Component {
    SL_COMPONENT(AdButton)
public:
    sl::Ref<sl::GameObject> placement;
    std::string operation;
    int levelInterval = 0;
    int calls = 0;  // placement calls made, for scripts and tests

    void awake() override;
    // The click step: false when the interval skipped it or nothing had the operation.
    bool callPlacement();
};

}  // namespace game
