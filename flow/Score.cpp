#include "flow/Score.h"

#include "platform/scene/Instance.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace game {

SL_REGISTER(Score) {
    c.staticField("loadscore", &Score::loadscore);
    c.staticField("currentlevel", &Score::currentlevel);
    c.field("scoreValue", &Score::scoreValue);
    c.field("scoreText", &Score::scoreText);
    c.op("DisplayScore", &Score::DisplayScore);
    c.op("NewScore", &Score::NewScore);
    c.op("ReadFromJson", &Score::ReadFromJson);
}

SL_REGISTER(levelpanelscore) { c.field("scoreTextLevelpanel", &levelpanelscore::scoreTextLevelpanel); }

SL_REGISTER(SpriteAtlasScript) {
    c.field("atlas", &SpriteAtlasScript::atlas);
    c.field("sprite_name", &SpriteAtlasScript::sprite_name);
}

void Score::awake() { sl::registerInstance(instance, this); }

void Score::ReadFromJson() {
    // A damaged save is kept aside by the reader and reads as missing: score 0.
    if (auto data = saves::readPlayerData()) {
        playerData = *data;
        loadscore = data->Score.value_or("");
        currentlevel = data->Level.value_or("");
    } else {
        loadscore = "0";
    }
}

void Score::Starting() {
    ReadFromJson();
    if (!loadscore.empty())
        if (auto v = saves::parseDecimal(loadscore)) scoreValue = *v;
    scoreText = gameObject().getComponent<sl::Text>();
    DisplayScore(scoreValue < 0 ? 0 : scoreValue);
}

void Score::DisplayScore(int incrementBy) {
    if (scoreText) scoreText->text = std::to_string(incrementBy);
}

void Score::NewScore(int incrementBy) {
    scoreValue += incrementBy;
    DisplayScore(scoreValue);
}

void levelpanelscore::update() {
    if (!scoreTextLevelpanel || !Score::instance) return;
    if (auto* t = scoreTextLevelpanel->getComponent<sl::Text>()) t->text = std::to_string(Score::instance->scoreValue);
}

void SpriteAtlasScript::start() {
    auto* image = gameObject().getComponent<sl::Image>();
    auto a = sl::ui::SpriteAtlas::load(atlas);
    if (image && a) image->setSprite(a->getSprite(sprite_name));
}

}  // namespace game
