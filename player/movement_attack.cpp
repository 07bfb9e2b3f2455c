/*
 * Turns the nearest enemy, trigger contacts and touch input into shots, swings and poses. The
 * targeting step derives the aim point and the gun flag, the weapon display turns the flags into
 * the object in hand, and clip events then fire the shot or open the axe trigger. Contact with an
 * enemy raises axeboolenemy, which keeps the hero from being turned to the aim point and starts a
 * swing when neither gun nor bomb claims the hand. viewtest gates the shots fired by clip events.
 * The parts share playerSpeed: contact and swings lower it, and timed routines put lastplayerSpeed
 * back.
 */
#include <algorithm>
// The hero's targeting, shots, melee, weapon display and the two input modes
// of the stand-off zone (cover mode; aim mode in the bonus level).
#include "combat/ObjStartPoint.h"
#include "flow/LevelKind.h"
#include "combat/spawnbullet.h"
#include "flow/FixedObjects.h"
#include "flow/menu.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextGraphic.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

namespace {
bool isEnemyTag(const std::string& tag) { return tag == "enemy" || tag == "specialenemy"; }
// Each list leaves out the pose its users switch on just before passing it: isShoot here, stand in
// the next one. Adding that name would cancel the pose in the same step.
constexpr std::initializer_list<const char*> kShootClears = {"stand", "hurt", "attack", "isIdle", "wall",
                                                             "isWalking", "isrunshoot", "slowwalking", "waitidle"};
constexpr std::initializer_list<const char*> kStandClears = {"hurt", "attack", "isIdle", "wall", "isWalking",
                                                             "isrunshoot", "isShoot", "slowwalking", "waitidle"};
}  // namespace

// Without the game:: qualifier the name would find this member again and the call would recurse
// without end.
sl::Quat movement::ObjStartPoint(float angle) { return game::ObjStartPoint(angle); }

bool movement::inBonusLevel() const { return game::inBonusLevel(gameObject().scene()); }

void movement::faceAimPoint() { transform().lookAt(playerfixedposwithlookenemy); }

void movement::showHint(const std::string& text) {
    if (!menu::instance || !menu::instance->text) return;
    if (auto* t = menu::instance->text->getComponent<sl::TextGraphic>()) t->text = text;
}

// The crosshair is the first child of the hint text object, so the order of that object's children
// matters here and in aimMode().
void movement::showCrosshair(bool visible) {
    if (!menu::instance || !menu::instance->text || menu::instance->text->transform().childCount() == 0) return;
    sl::showIfPresent(&menu::instance->text->transform().children()[0]->gameObject(), visible);
}

void movement::targeting() {
    if (sl::Transform* enemy = nearestEnemy.get()) {
        const sl::Vec3 e = enemy->position(), h = transform().position();
        // The aim point takes the hero's own height, so turning towards it keeps him upright even
        // when the enemy stands higher or lower. The distance below still includes the height
        // difference.
        playerfixedposwithlookenemy = {e.x, h.y, e.z};
        distance = sl::math::magnitude(e - h);
        // The lower bound is exclusive and the upper one inclusive. With the default limits 2.2
        // gives no gun, 10 and 23.9 do, and 24 does not; at 2.2 or nearer the hand is left free
        // for the axe.
        if (MaxDist < distance && distance <= gunMaxDist) {
            // During contact the hero keeps his facing, though the gun flag is still set.
            if (!axeboolenemy) faceAimPoint();
            gun = true;
        } else {
            gun = false;
        }
        return;
    }
    // With no target the normal speed returns at once, while the branch above leaves a slowdown
    // from contact in place.
    gun = false;
    playerSpeed = lastplayerSpeed;
}

void movement::fireHeroBullet() {
    FixedObjects* hub = FixedObjects::instance.get();
    if (!hub || !startPoint) return;
    if (auto* spawner = hub->gameObject().getComponent<spawnbullet>())
        spawner->Playershoot(true, &startPoint->gameObject(), ObjStartPoint(0));
}

// Called from the shooting clip, which may loop faster than shots are allowed; alreadyAttacked
// drops the extra events until ResetAttack runs. The aim point used here is the one targeting()
// stored last.
void movement::AttackPlayer() {
    if (finish || alreadyAttacked || !viewtest) return;
    if (nearestEnemy) faceAimPoint();
    if (sound4) sound4->play();
    fireHeroBullet();
    already = false;
    alreadyAttacked = true;
    gun = false;
    invoke("ResetAttack", area ? 0.5f : 1.0f);
}

// Runs repeatedly while a collider stays inside, hence the search before adding it. The hurt state
// holds back the swing flag but not the slowdown.
void movement::onTriggerStay(sl::Collider& other) {
    if (!isEnemyTag(other.gameObject().tag)) return;
    if (std::find(enemyContacts_.begin(), enemyContacts_.end(), &other) == enemyContacts_.end())
        enemyContacts_.emplace_back(&other);
    if (!hurt) axeboolenemy = true;
    playerSpeed = 0.4f;
    startRoutine(axeboolwait());
}

void movement::onTriggerExit(sl::Collider& other) {
    // An enemy carries several colliders (its body parts): one of them leaving
    // while another still touches ends nothing, or a swing would never start.
    std::erase_if(enemyContacts_, [&](const sl::Ref<sl::Collider>& c) { return !c || c.get() == &other; });
    if (!isEnemyTag(other.gameObject().tag)) return;
    // The tag is asked for again, so a collider whose object lost its enemy tag after it was
    // recorded no longer keeps the contact alive.
    const bool stillTouched = std::any_of(enemyContacts_.begin(), enemyContacts_.end(), [](const sl::Ref<sl::Collider>& c) {
        return c && isEnemyTag(c->gameObject().tag);
    });
    if (!stillTouched) axeboolenemy = false;
}

// Ends one contact or swing after 0.7 s by dropping the flag and restoring the speed. A dead hero
// leaves before either is touched.
sl::Routine movement::axeboolwait() {
    if (die) co_return;
    playerSpeed = 0.1f;
    co_await sl::wait(0.7f);
    axeboolenemy = false;
    playerSpeed = lastplayerSpeed;
}

void movement::istriggertrue() {
    if (axetrigger) startRoutine(wait());
}

void movement::istriggerfalse() { sl::showIfPresent(axetrigger.get(), false); }

// The axe trigger opens after 0.1 s and stays open for 0.6 s, so the slowdown spans 0.7 s, the
// same length as axeboolwait(). The trigger is looked up afresh after each pause because it may be
// gone by then.
sl::Routine movement::wait() {
    playerVelocity.y = 0;
    playerSpeed = 0.1f;
    co_await sl::wait(0.1f);
    sl::showIfPresent(axetrigger.get(), true);
    co_await sl::wait(0.6f);
    sl::showIfPresent(axetrigger.get(), false);
    playerVelocity.y = 0;
    playerSpeed = lastplayerSpeed;
}

// Works in two passes: first the resting choice, empty hands after the finish or the gun while
// alive, then the flags override it. Gun beats bomb and bomb beats axe. The attack pose is dropped
// in the first pass and raised again by the axe branch, so it ends by itself once the axe flags
// fall.
void movement::weaponDisplay() {
    if (!objectgun && !objectaxe && !objectsword && !objectbomb) return;
    auto hold = [this](sl::GameObject* shown) {
        sl::showIfPresent(objectbomb.get(), false);
        sl::showIfPresent(objectgun.get(), false);
        sl::showIfPresent(objectaxe.get(), false);
        sl::showIfPresent(objectsword.get(), false);
        sl::showIfPresent(shown, true);
    };
    if (finish) {
        hold(nullptr);
    } else if (!die) {
        hold(objectgun.get());
        setPose("attack", false);
    }
    if (gun) {
        hold(objectgun.get());
    } else if (bomb) {
        hold(objectbomb.get());
    } else if (axeboolitem || axeboolenemy) {
        hold(objectaxe.get());
        if (sound1 && !sound1->isPlaying()) sound1->play();
        playerSpeed = 0.1f;
        gun = false;
        setPose("attack", true);
        setPoses({"isrunshoot", "isShoot"});
        startRoutine(axeboolwait());
    }
}

// Clearing viewtest matters as much as the pose: a shooting event still to come from the clip is
// then refused by AttackPlayer().
void movement::stand() {
    moves = sl::Vec3(0);
    if (CameraController::instance) CameraController::instance->actionbool = false;
    showCrosshair(false);
    viewtest = gun = false;
    setPose("stand", true);
    setPoses(kStandClears);
}

void movement::coverMode() {
    showCrosshair(false);
    if (sl::Input::pointerDown()) {
        showHint("RELEASE & TAKE COVER !");
        setPose("isShoot", true);
        setPoses(kShootClears);
        gun = click = true;
    }
    // A release is ignored until some press has set click, so lifting a finger that was down
    // beforehand does not change the pose.
    if (sl::Input::pointerUp() && click) {
        showHint("TAB & SHOOT !");
        setPose("stand", true);
        setPoses(kStandClears);
        gun = false;
    }
}

void movement::aimMode() {
    CameraController* rig = CameraController::instance.get();
    FixedObjects* hub = FixedObjects::instance.get();
    const float dt = sl::Time::deltaTime();
    if (rig && rig->Actioncam && hub) {
        sl::Transform& aim = *rig->Actioncam;
        // The offset is turned into the aim object's own axes and scaled by frame time. A
        // targetmove.x of 1 at speed 8 over 0.02 s moves it 0.16 units sideways.
        aim.setPosition(aim.position() + aim.rotation() * sl::Vec3(hub->targetmove.x * targetspeed * dt,
                                                                   hub->targetmove.y * targetspeed * dt, 0));
    }
    setJoystickCanvas(true);

    sl::GameObject* crosshair = menu::instance && menu::instance->text && menu::instance->text->transform().childCount()
                                    ? &menu::instance->text->transform().children()[0]->gameObject()
                                    : nullptr;
    if (rig && rig->maincam) {
        sl::Transform& cam = rig->maincam->transform();
        sl::RaycastHit hit;
        if (sl::Physics::raycast(cam.position(), cam.forward(), &hit, 300)) {
            sl::GameObject& hitObject = hit.collider->gameObject();
            sl::log::debug(hitObject.name + ", " + hitObject.tag);
            auto* image = crosshair ? crosshair->getComponent<sl::Image>() : nullptr;
            // Over an enemy the aim slows from 8 to 5, which takes effect from the next frame
            // since the move is done above. A ray that hits nothing leaves colour, speed and hint
            // as they were.
            if (hitObject.tag == "enemy" && !sl::Input::pointerUp()) {
                if (image) image->color = {1, 0, 0, 1};
                targetspeed = 5;
                showHint("SHOOT !");
            } else {
                if (image) image->color = {0, 0, 0, 1};
                targetspeed = 8;
                showHint("DRAG TO MOVE TARGET!\nRELEASE & SHOOT!");
            }
        }
    }

    auto aimPose = [this, rig] {
        if (rig) rig->actionbool = true;
        showCrosshair(true);
        setJoystickCanvas(true);
        setPose("isShoot", true);
        setPoses(kShootClears);
    };
    if (sl::Input::pointerDown()) {
        viewtest = gun = false;
        aimPose();
        showHint("DRAG TO MOVE TARGET!");
        click = true;
    }
    const bool touched = sl::Input::touchCount() > 0;
    const auto phase = touched ? sl::Input::touch(0).phase : sl::TouchPhase::Ended;
    // A resting finger holds the aim by itself, but a moving one needs click from an earlier
    // press. The last condition serves a pointer without touches, whose press set click just
    // above.
    if ((touched && (phase == sl::TouchPhase::Stationary || (phase == sl::TouchPhase::Moved && click))) ||
        (sl::Input::pointerDown() && click)) {
        viewtest = gun = false;
        faceAimPoint();
        aimPose();
        showHint("DRAG TO MOVE TARGET!\nRELEASE & SHOOT!");
    }
    if (sl::Input::pointerUp()) startRoutine(shootwaits());
}

// Casts the ray anew on release, then fires directly through fireHeroBullet(), so the delay kept
// by AttackPlayer() does not apply. A miss still goes through the 0.4 s pause and the return to
// the standing pose.
sl::Routine movement::shootwaits() {
    showHint("DRAG TO MOVE & SHOOT TARGET!");
    CameraController* rig = CameraController::instance.get();
    if (rig && rig->maincam) {
        sl::Transform& cam = rig->maincam->transform();
        sl::RaycastHit hit;
        if (sl::Physics::raycast(cam.position(), cam.forward(), &hit, 300)) {
            sl::GameObject& target = hit.collider->gameObject();
            sl::log::debug(target.name + ", " + target.tag);
            if (target.tag == "enemy") {
                transform().lookAt(target.transform().position());
                viewtest = gun = true;
                showHint("AWESOME !");
                fireHeroBullet();
            }
        }
    }
    co_await sl::wait(0.4f);
    setJoystickCanvas(false);
    // The camera controller is fetched again rather than reusing rig, which may not have outlived
    // the pause.
    if (CameraController::instance) CameraController::instance->actionbool = false;
    showCrosshair(false);
    showHint("DRAG TO MOVE TARGET!");
    viewtest = gun = false;
    setPose("stand", true);
    setPoses(kStandClears);
}

}  // namespace game
