/*
 * Copies scoreValue into the panel's text on each update, so coins and purchases appear there
 * without having to notify the panel.
 */
#include "flow/levelpanelscore.h"

#include "flow/Score.h"
#include "platform/ui/Text.h"

namespace game {

SL_REGISTER(levelpanelscore) { c.field("scoreTextLevelpanel", &levelpanelscore::scoreTextLevelpanel); }

void levelpanelscore::update() {
    if (!scoreTextLevelpanel || !Score::instance) return;
    if (auto* t = scoreTextLevelpanel->getComponent<sl::Text>()) t->text = std::to_string(Score::instance->scoreValue);
}

}  // namespace game
