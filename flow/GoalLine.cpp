/*
 * Polls the hero's exit flag and swaps the text only when it disagrees with showsExit, keeping the
 * replaced text in goal_ for the way back.
 */
#include "flow/GoalLine.h"

#include "localisation/TranslationTable.h"
#include "platform/system/Locale.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshPro.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(GoalLine) {
    c.field("exitKey", &GoalLine::exitKey);
    c.field("showsExit", &GoalLine::showsExit);
}

sl::TextGraphic* GoalLine::target() {
    if (auto* t = gameObject().getComponent<sl::TextMeshProUGUI>()) return t;
    if (auto* t = gameObject().getComponent<sl::Text>()) return t;
    return gameObject().getComponent<sl::TextMeshPro>();
}

void GoalLine::update() {
    const movement* hero = movement::instance.get();
    const bool open = hero && hero->dooropen;
    if (open == showsExit) return;
    sl::TextGraphic* text = target();
    // showsExit stays unchanged here, so the swap is tried again next frame.
    if (!text) return;
    if (open) {
        const std::string language = sl::localisation::languageForCode(sl::Locale::languageCode());
        // Saved at the moment of the swap, so it holds the already localised goal.
        goal_ = text->text;
        text->text = sl::localisation::extraText(exitKey, language);
    } else {
        text->text = goal_;
    }
    showsExit = open;
}

}  // namespace game
