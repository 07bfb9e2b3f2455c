/*
 * Passes a picked level number to SahneLeveli, which raises the stored "LevelId" only for a larger
 * value, and keeps the pick itself in memory even when lower.
 */
#include "flow/LevelManager.h"

#include "flow/SahneLeveli.h"
#include "platform/storage/Prefs.h"
#include "progression/StoredValues.h"

namespace game {

SL_REGISTER(LevelManager) {
    c.staticField("SecilenLevelNo", &LevelManager::secilenLevelNo_);
    c.op("SecilenLeveliYukle", &LevelManager::SecilenLeveliYukle, {{"level", 0, stored::kMaxLevel}});
    c.op("SonrakiLevelYukle", &LevelManager::SonrakiLevelYukle, {{"level", 0, stored::kMaxLevel}});
}

void LevelManager::setSecilenLevelNo(int value) {
    SahneLeveli::raiseStoredLevel(value);
    secilenLevelNo_ = value;
}

void LevelManager::awake() {
    if (instance && instance.get() != this) {
        // A second copy destroys its own object and returns early, so the first instance and the
        // selected number stay as they were.
        sl::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    secilenLevelNo_ = stored::level();
}

void LevelManager::SecilenLeveliYukle(int levelNo) {
    setSecilenLevelNo(levelNo);
    if (SahneLeveli::instance) SahneLeveli::instance->Releaselevel();
}

}  // namespace game
