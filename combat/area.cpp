/*
 * Turns the hero's entry into a stand-off: it checks the hero's target state, uses up the trigger,
 * then puts the hero into its standing state. The bonus level skips the target check.
 */
#include "combat/area.h"
#include "flow/LevelKind.h"

#include "enemies/enemy.h"
#include "flow/FixedObjects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(area) {}

void area::start() { gameObject().setLayerByName("Default"); }

// Disabling the box ends further entries through it, which is what makes the zone fire once.
void area::spend() {
    if (auto* box = gameObject().getComponent<sl::BoxCollider>()) {
        box->isTrigger = false;
        box->setEnabled(false);
    }
}

void area::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != "Player") return;
    movement* hero = movement::instance.get();
    if (!hero) return;
    const bool bonus = inBonusLevel(gameObject().scene());
    if (hero->nearestEnemy && hero->viewtest) {
        // A special enemy carries no guard component: it keeps its hit points,
        // and the rest of the stand-off still happens.
        if (auto* guard = hero->nearestEnemy->gameObject().getComponent<enemy>()) guard->HP = 6;
        spend();
        hero->area = true;
        hero->stand();
        if (!bonus && FixedObjects::instance) FixedObjects::instance->setJoystickCanvas(false);
    }
    // Reached with or without a target, so a bonus zone is used up on the first entry.
    if (bonus) {
        spend();
        hero->area = true;
        hero->stand();
    }
}

}  // namespace game
