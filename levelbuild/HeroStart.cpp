/*
 * Both life-cycle calls run the same placement, which moves the hero, camera rig and aim point by
 * one shared offset, so a repeat while the hero stands on the marker changes nothing.
 */
#include "levelbuild/HeroStart.h"

#include "platform/scene/GameObject.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(HeroStart) {}

void HeroStart::awake() { placeHero(); }

void HeroStart::start() { placeHero(); }

void HeroStart::placeHero() {
    movement* hero = movement::instance.get();
    if (!hero) return;
    const sl::Vec3 at = transform().position();
    const sl::Vec3 was = hero->transform().position();
    // The height is left out, so the hero keeps his own.
    const sl::Vec3 step(at.x - was.x, 0, at.z - was.z);
    if (glm::length(step) < 0.01f) return;
    hero->transform().setPosition(was + step);
    if (CameraController* rig = CameraController::instance.get()) {
        rig->transform().setPosition(rig->transform().position() + step);
        if (rig->Actioncam) rig->Actioncam->setPosition(rig->Actioncam->position() + step);
    }
}

}  // namespace game
