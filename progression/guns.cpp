#include "progression/guns.h"

#include "flow/FixedObjects.h"
#include "platform/storage/Prefs.h"
#include "progression/CharacterManager.h"
#include "progression/StoredValues.h"

namespace game {

SL_REGISTER(guns) {
    c.field("gunss", &guns::gunss);
    c.op("gunselect", &guns::gunselect);
}

void guns::gunselect() {
    int selected = stored::item();
    if (selected < 0 || selected >= int(gunss.size())) selected = 0;
    for (size_t i = 0; i < gunss.size(); ++i)
        if (gunss[i]) gunss[i]->setActive(int(i) == selected);
}

void guns::update() {
    if (!sl::Prefs::hasKey(CharacterManager::kItemKey)) {
        sl::Prefs::setInt(CharacterManager::kItemKey, 0);
        gunselect();
        return;
    }
    // Otherwise only when the selected model is hidden while the gun screen's
    // buttons are up, so the hand follows a choice made there.
    CharacterManager* catalogue = CharacterManager::instance.get();
    FixedObjects* hub = FixedObjects::instance.get();
    if (!catalogue || !hub) return;
    const int selected = catalogue->SecilenItemNo();
    if (selected < 0 || selected >= int(gunss.size()) || !gunss[size_t(selected)]) return;
    const sl::GameObject* screen = hub->gunselectscreenbuttons.get();
    if (!gunss[size_t(selected)]->activeSelf() && screen && screen->activeSelf()) gunselect();
}

}  // namespace game
