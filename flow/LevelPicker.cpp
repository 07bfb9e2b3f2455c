/*
 * Builds the numbered buttons once from a template and sends a tap on one of them to LevelManager.
 */
#include "flow/LevelPicker.h"

#include "flow/LevelManager.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "progression/SaveFiles.h"
#include "progression/StoredValues.h"

namespace game {

void LevelPicker::start() {
    auto tpl = sl::Assets::loadTemplate(button);
    if (!tpl) return;
    const int storedLevel = stored::level();
    for (int i = 0; i < buttonCount(); ++i) {
        sl::GameObject* b = tpl->instantiate(gameObject().scene(), nullptr, sl::Vec3(0, 52, 0));
        if (!b) return;
        b->transform().setParent(&transform(), true);
        b->name = std::to_string(i);
        if (b->transform().childCount() > 0)
            if (auto* t = b->transform().child(0)->gameObject().getComponent<sl::Text>()) t->text = std::to_string(i);
        if (auto* btn = b->getComponent<sl::Button>()) {
            // A level is open up to and including the stored number: with 7 stored, buttons 0 to 7
            // respond and 8 onwards do not.
            btn->interactable = storedLevel >= i;
            btn->target = &gameObject();
            btn->operation = "click";
        }
    }
}

void LevelPicker::click() {
    // The tapped button is known only through the event system, so a click without a selected
    // object picks nothing.
    sl::GameObject* selected = sl::EventSystem::currentSelectedGameObject.get();
    if (!selected) return;
    scenename = selected->name;
    // A name that does not parse as a number is kept in scenename but picks no level.
    auto n = saves::parseDecimal(scenename);
    if (n && LevelManager::instance) LevelManager::instance->SecilenLeveliYukle(*n);
}

}  // namespace game
