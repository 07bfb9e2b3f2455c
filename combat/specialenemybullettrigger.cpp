/*
 * Sorts a trigger contact by the other object's tag: walls and floor only return bullets, the hero
 * is hurt as well, and other tags do nothing.
 */
#include "combat/specialenemybullettrigger.h"

#include "platform/physics/Collider.h"

namespace game {

SL_REGISTER(specialenemybullettrigger) { describeDamage(c); }

void specialenemybullettrigger::parkVolley() {
    // Three parks per contact, whichever bullet of the volley touched.
    for (int i = 0; i < 3; ++i) park(Pool::SpecialEnemy);
}

void specialenemybullettrigger::onTriggerEnter(sl::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Wall" || tag == "walk") {
        parkVolley();
    } else if (tag == "Player") {
        damageHero(other.gameObject());
        parkVolley();
    }
}

}  // namespace game
