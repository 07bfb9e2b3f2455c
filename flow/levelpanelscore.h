// Mirrors the money score on the level-complete panel, every frame tick.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class levelpanelscore : public sl::Component {
    SL_COMPONENT(levelpanelscore)
public:
    sl::Ref<sl::GameObject> scoreTextLevelpanel;  // authored: an object with a text
    void update() override;
};

}  // namespace game
