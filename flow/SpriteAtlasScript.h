// Fills the image on its own object with a sprite of an atlas, on its first frame.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace game {

class SpriteAtlasScript : public sl::Component {
    SL_COMPONENT(SpriteAtlasScript)
public:
    std::string atlas;  // atlas address
    std::string sprite_name;
    void start() override;
};

}  // namespace game
