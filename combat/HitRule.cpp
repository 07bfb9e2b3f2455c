/*
 * Connects projectile hit rules to the hub's spawner, the camera and the damage code. Each target
 * is looked up at the moment of the call, and a missing one turns that call into a no-op.
 */
#include "combat/ObjStartPoint.h"
#include "combat/HitRule.h"

#include "combat/spawnbullet.h"
#include "combat/EnemyDamage.h"
#include "flow/FixedObjects.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

// The qualifier is needed: unqualified, the name would find this member and recurse forever.
sl::Quat HitRule::ObjStartPoint(float angle) { return game::ObjStartPoint(angle); }

void HitRule::park(Pool pool) {
    FixedObjects* hub = FixedObjects::instance.get();
    auto* spawner = hub ? hub->gameObject().getComponent<spawnbullet>() : nullptr;
    if (!spawner) return;
    const sl::Ref<sl::GameObject> self(&gameObject());
    switch (pool) {
        case Pool::Player: spawner->Playershoot(false, self, ObjStartPoint(0)); break;
        case Pool::Enemy: spawner->Enemyshoot(false, self, ObjStartPoint(0)); break;
        case Pool::SpecialEnemy: spawner->SpecialEnemyshoot(false, self, ObjStartPoint(0)); break;
    }
}

// Only raises a flag; the camera controller acts on it.
void HitRule::shakeCamera() {
    if (CameraController::instance) CameraController::instance->shake = true;
}

// Ignores the result, so a target that doesn't match passes silently.
void HitRule::damageEnemy(sl::GameObject& target) { game::damageEnemy(target, DamageToEnemy); }

void HitRule::damageHero(sl::GameObject& target) {
    if (auto* hero = target.getComponent<movement>()) hero->DamageToPlayer(DamageToPlayer);
}

}  // namespace game
