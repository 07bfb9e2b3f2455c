#include "flow/LevelManager.h"

#include "flow/SahneLeveli.h"
#include "platform/storage/Prefs.h"

namespace game {

SL_REGISTER(LevelManager) {
    c.staticField("SecilenLevelNo", &LevelManager::secilenLevelNo_);
    c.op("SecilenLeveliYukle", &LevelManager::SecilenLeveliYukle);
    c.op("SonrakiLevelYukle", &LevelManager::SonrakiLevelYukle);
}

void LevelManager::setSecilenLevelNo(int value) {
    if (value > secilenLevelNo_) sl::Prefs::setInt("LevelId", value);
    secilenLevelNo_ = value;
}

void LevelManager::awake() {
    if (instance && instance.get() != this) {
        sl::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    secilenLevelNo_ = sl::Prefs::getInt("LevelId", 0);
}

void LevelManager::SecilenLeveliYukle(int levelNo) {
    setSecilenLevelNo(levelNo);
    if (SahneLeveli::instance) SahneLeveli::instance->Releaselevel();
}

}  // namespace game
