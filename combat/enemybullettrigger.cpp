#include "combat/enemybullettrigger.h"

#include "platform/physics/Collider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(enemybullettrigger) { describeDamage(c); }

void enemybullettrigger::onCollisionEnter(const sl::Collision& contact) {
    if (!contact.gameObject) return;
    sl::GameObject& touched = *contact.gameObject;
    const std::string& tag = touched.tag;
    if (tag == "Wall") {
        gameObject().setActive(false);
        park("Enemyshoot");
    } else if (tag == "Player") {
        auto* hero = touched.getComponent<movement>();
        if (hero && !hero->cover) damageHero(touched);
        park("Enemyshoot");
    } else if (tag == "walk") {
        park("Enemyshoot");
    } else if (gameObject().activeInHierarchy()) {
        startRoutine(parkLater());
    }
}

void enemybullettrigger::onTriggerEnter(sl::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Wall") {
        park("Enemyshoot");
    } else if (tag == "Player") {
        damageHero(other.gameObject());
        park("Enemyshoot");
    }
}

sl::Routine enemybullettrigger::parkLater() {
    co_await sl::wait(10.2f);
    park("Enemyshoot");
}

}  // namespace game
