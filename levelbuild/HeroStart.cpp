/*
 * Moves the hero onto this object's spot in x and z, keeping his height, unless the two are under
 * 0.01 apart on the ground.
 */
#include "levelbuild/HeroStart.h"

#include "player/movement.h"
#include "platform/scene/GameObject.h"

namespace game {

SL_REGISTER(HeroStart) {}

void HeroStart::start() {
    movement* hero = movement::instance.get();
    if (!hero) return;
    const sl::Vec3 at = transform().position();
    const sl::Vec3 was = hero->transform().position();
    if (glm::length(sl::Vec3(at.x - was.x, 0, at.z - was.z)) < 0.01f) return;
    hero->transform().setPosition({at.x, was.y, at.z});
}

}  // namespace game
