/*
 * Takes the starting score from the save file, keeps the running value in scoreValue and writes it
 * to the text on the same object whenever it changes through NewScore.
 */
#include "flow/Score.h"

#include "platform/scene/Instance.h"
#include "platform/ui/Text.h"
#include "progression/StoredValues.h"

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

void Score::awake() { sl::registerInstance(instance, this); }

void Score::ReadFromJson() {
    // A damaged save is kept aside by the reader and reads as missing: score 0.
    if (auto data = saves::readPlayerData()) {
        playerData = *data;
        loadscore = data->Score.value_or("");
        currentlevel = data->Level.value_or("");
    } else {
        // A missing save gives "0", which Starting parses, so the authored scoreValue is replaced
        // by 0.
        loadscore = "0";
    }
}

void Score::Starting() {
    ReadFromJson();
    // A save without a Score gives an empty string, and then scoreValue keeps what it had, as it
    // does for text that does not parse.
    if (!loadscore.empty())
        if (auto v = saves::parseDecimal(loadscore)) scoreValue = *v;
    scoreText = gameObject().getComponent<sl::Text>();
    // A debt is shown as 0 while scoreValue keeps the negative amount.
    DisplayScore(scoreValue < 0 ? 0 : scoreValue);
}

void Score::DisplayScore(int incrementBy) {
    if (scoreText) scoreText->text = std::to_string(incrementBy);
}

void Score::NewScore(int incrementBy) {
    scoreValue = stored::addScore(scoreValue, incrementBy);
    DisplayScore(scoreValue);
}

}  // namespace game
