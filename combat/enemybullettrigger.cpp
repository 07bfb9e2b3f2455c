/*
 * Sorts the bullet's contacts by tag, through solid collisions and trigger entries alike. Wall and
 * hero contacts park it at once in the enemy pool, and an unrecognised collision only schedules
 * parking.
 */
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
        park(Pool::Enemy);
    } else if (tag == "Player") {
        auto* hero = touched.getComponent<movement>();
        // In cover the bullet is still parked, it just does no damage.
        if (hero && !hero->cover) damageHero(touched);
        park(Pool::Enemy);
    } else if (tag == "walk") {
        park(Pool::Enemy);
    } else if (gameObject().activeInHierarchy()) {
        startRoutine(parkLater());
    }
}

// Unlike a collision, a trigger entry with another tag schedules nothing.
void enemybullettrigger::onTriggerEnter(sl::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Wall") {
        park(Pool::Enemy);
    } else if (tag == "Player") {
        damageHero(other.gameObject());
        park(Pool::Enemy);
    }
}

sl::Routine enemybullettrigger::parkLater() {
    co_await sl::wait(10.2f);
    park(Pool::Enemy);
}

}  // namespace game
