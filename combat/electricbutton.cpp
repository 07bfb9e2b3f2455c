/*
 * Opens a laser or a door while the hero stands on a trigger. Starting reads the level number once
 * and picks which barrier is present. Enter sets laserbool, which update polls every frame; stay
 * and exit swap the button looks, and exit also clears the flags so the next stand can start its
 * own door tween.
 */
#include "combat/electricbutton.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Tween.h"

namespace game {

SL_REGISTER(electricbutton) {
    c.field("laser", &electricbutton::laser);
    c.field("button", &electricbutton::button);
    c.field("kapalibutton", &electricbutton::kapalibutton);
    c.field("door", &electricbutton::door);
    c.field("konum", &electricbutton::konum);
    c.field("smoothness", &electricbutton::smoothness);
    c.field("laserbool", &electricbutton::laserbool);
    c.field("referanceVelocity", &electricbutton::referanceVelocity);
    c.field("currentlevel", &electricbutton::currentlevel);
    c.field("doorTweenStarted", &electricbutton::doorTweenStarted);
    c.op("Starting", &electricbutton::Starting);
}

namespace {
bool isHero(const sl::Collider& other) { return other.gameObject().tag == "Player"; }
}  // namespace

void electricbutton::Starting() {
    currentlevel = sl::Prefs::getInt("LevelId", 0);
    laserbool = false;
    sl::showIfPresent(kapalibutton.get(), false);
    sl::showIfPresent(button.get(), true);
    // Level 3 shows the laser and hides the door; level 4, or the default 0, does the opposite.
    sl::showIfPresent(laser.get(), oddLevel());
    sl::showIfPresent(door.get(), !oddLevel());
}

void electricbutton::onTriggerEnter(sl::Collider& other) {
    if (isHero(other)) laserbool = true;
}

void electricbutton::onTriggerStay(sl::Collider& other) {
    if (!isHero(other)) return;
    sl::showIfPresent(kapalibutton.get(), true);
    sl::showIfPresent(button.get(), false);
}

void electricbutton::onTriggerExit(sl::Collider& other) {
    if (!isHero(other)) return;
    laserbool = false;
    doorTweenStarted = false;
    // Only Starting shows the laser again, so stepping off removes it however far it had slid.
    sl::showIfPresent(laser.get(), false);
    sl::showIfPresent(kapalibutton.get(), false);
    sl::showIfPresent(button.get(), true);
}

void electricbutton::update() {
    if (!laserbool) return;
    if (oddLevel()) {
        sl::showIfPresent(door.get(), false);
        if (!laser) return;
        sl::Transform& t = laser->transform();
        const sl::Vec3 current = t.localPosition();
        // Keeping y and z limits the slide to local x.
        const sl::Vec3 target{kLaserOpenX, current.y, current.z};
        // referanceVelocity carries the damping speed from frame to frame; smoothness is the
        // approach time here, but the door's start delay below.
        t.setLocalPosition(sl::math::smoothDamp(current, target, referanceVelocity, smoothness, sl::Time::deltaTime()));
        return;
    }
    sl::showIfPresent(laser.get(), false);
    if (!door || !konum) return;
    // A tween from an earlier stand that is still on its way counts as this one.
    if (doorTweenStarted || sl::Tween::isTweening(door->transform())) return;
    sl::Tween::moveLocal(door->transform(), konum->transform().localPosition(), kDoorSlideSeconds)
        .setDelay(smoothness);
    doorTweenStarted = true;
}

}  // namespace game
