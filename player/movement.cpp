#include "player/movement.h"

#include "platform/scene/Instance.h"

namespace game {

SL_REGISTER(movement) {
    c.field("HP", &movement::HP);
    c.field("hurt", &movement::hurt);
    c.field("die", &movement::die);
    c.field("finish", &movement::finish);
    c.field("start", &movement::start_);
    c.field("say", &movement::say);
    c.field("cover", &movement::cover);
    c.field("moves", &movement::moves);
    c.field("playerSpeed", &movement::playerSpeed);
    c.field("lastplayerSpeed", &movement::lastplayerSpeed);
    c.field("gravityValue", &movement::gravityValue);
    c.field("playerVelocity", &movement::playerVelocity);
    c.field("groundedPlayer", &movement::groundedPlayer);
    c.field("rotationSpeed", &movement::rotationSpeed);
    c.field("minDistance", &movement::minDistance);
    c.field("targetWaypointIndex", &movement::targetWaypointIndex);
    c.field("viewtest", &movement::viewtest);
    c.field("nearestEnemy", &movement::nearestEnemy);
    c.field("playerfixedposwithlookenemy", &movement::playerfixedposwithlookenemy);
    c.field("distance", &movement::distance);
    c.field("MaxDist", &movement::MaxDist);
    c.field("gunMaxDist", &movement::gunMaxDist);
    c.field("gun", &movement::gun);
    c.field("alreadyAttacked", &movement::alreadyAttacked);
    c.field("already", &movement::already);
    c.field("axeboolenemy", &movement::axeboolenemy);
    c.field("axeboolitem", &movement::axeboolitem);
    c.field("bomb", &movement::bomb);
    c.field("area", &movement::area);
    c.field("click", &movement::click);
    c.field("targetspeed", &movement::targetspeed);
    c.field("dooropen", &movement::dooropen);
}

void movement::awake() { sl::registerInstance(instance, this); }

}  // namespace game
