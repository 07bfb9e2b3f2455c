/*
 * Looks up sprite_name in the atlas at start and hands the result to the Image; without an Image
 * or a loaded atlas nothing changes.
 */
#include "flow/SpriteAtlasScript.h"

#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"

namespace game {

SL_REGISTER(SpriteAtlasScript) {
    c.field("atlas", &SpriteAtlasScript::atlas);
    c.field("sprite_name", &SpriteAtlasScript::sprite_name);
}

void SpriteAtlasScript::start() {
    auto* image = gameObject().getComponent<sl::Image>();
    auto a = sl::ui::SpriteAtlas::load(atlas);
    if (image && a) image->setSprite(a->getSprite(sprite_name));
}

}  // namespace game
