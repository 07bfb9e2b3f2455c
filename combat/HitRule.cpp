#include "combat/HitRule.h"

#include "enemies/enemy.h"
#include "flow/FixedObjects.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

sl::Quat HitRule::ObjStartPoint(float angle) { return sl::math::angleAxis(angle, sl::math::kUp); }

void HitRule::park(const std::string& operation) {
    FixedObjects* hub = FixedObjects::instance.get();
    if (!hub) return;
    if (sl::Component* spawner = hub->gameObject().getComponent("spawnbullet"))
        spawner->call(operation, sl::Json::array({false, sl::Json{{"path", gameObject().path()}},
                                                  sl::Json::array({0, 0, 0})}));
}

void HitRule::shakeCamera() {
    if (CameraController::instance) CameraController::instance->shake = true;
}

void HitRule::damageEnemy(sl::GameObject& target) {
    if (auto* e = target.getComponent<enemy>()) e->DamageToEnemy(DamageToEnemy);
    else if (sl::Component* s = target.getComponent("specialenemy")) s->call("DamageToEnemy", sl::Json::array({DamageToEnemy}));
}

void HitRule::damageHero(sl::GameObject& target) {
    if (auto* hero = target.getComponent<movement>()) hero->DamageToPlayer(DamageToPlayer);
}

}  // namespace game
