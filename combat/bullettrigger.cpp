/*
 * Keeps one gun look visible and resolves the bullet's hits. update compares the stored gun choice
 * with the look now shown and calls gunbulletselect when they differ; collisions are sorted by tag
 * into wall, enemy and floor, and each of these parks the bullet in the player pool.
 */
#include "combat/bullettrigger.h"

#include "flow/FixedObjects.h"
#include "platform/storage/Prefs.h"
#include "progression/StoredValues.h"

namespace game {

SL_REGISTER(bullettrigger) {
    describeDamage(c);
    c.field("gunbullet", &bullettrigger::gunbullet);
    c.op("gunbulletselect", &bullettrigger::gunbulletselect);
}

void bullettrigger::start() { gameObject().setLayerByName("picked"); }

void bullettrigger::update() {
    // With no choice stored yet, gun 0 is saved and the looks are refreshed at once.
    if (!sl::Prefs::hasKey("ItemId")) {
        sl::Prefs::setInt("ItemId", 0);
        gunbulletselect();
        return;
    }
    // An index outside the list matches no look, so with the gun screen open every look is hidden.
    const int chosen = stored::item();
    const bool lookShown = chosen >= 0 && chosen < int(gunbullet.size()) && gunbullet[size_t(chosen)] &&
                           gunbullet[size_t(chosen)]->activeSelf();
    FixedObjects* hub = FixedObjects::instance.get();
    const bool gunScreenShown = hub && hub->gunselectscreenbuttons && hub->gunselectscreenbuttons->activeInHierarchy();
    if (!lookShown && gunScreenShown) gunbulletselect();
}

void bullettrigger::gunbulletselect() {
    for (size_t i = 0; i < gunbullet.size(); ++i)
        if (gunbullet[i]) gunbullet[i]->setActive(int(i) == stored::item());
}

void bullettrigger::onCollisionEnter(const sl::Collision& contact) {
    if (!contact.gameObject) return;
    sl::GameObject& touched = *contact.gameObject;
    const std::string& tag = touched.tag;
    if (tag == "Wall") {
        gameObject().setActive(false);
        park(Pool::Player);
    } else if (tag == "enemy" || tag == "specialenemy") {
        shakeCamera();
        damageEnemy(touched);
        park(Pool::Player);
    } else if (tag == "walk") {
        park(Pool::Player);
    }
}

}  // namespace game
