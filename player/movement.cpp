/*
 * Runs one hero frame from the joystick vector in FixedObjects: update() repairs the model
 * references, settles the death or hurt pose, then either drives the finish run or moves, turns
 * and poses the hero, and ends with the weapon display. `gun` and `axeboolenemy` live for one
 * frame, since lateUpdate() clears them, so they have to be raised again before locomotion() reads
 * them. Hits enter through DamageToPlayer(), whose routines lower the bar and raise `hurt` for a
 * moment; the hit after health has run out sets `die`, which stops motion. Pose changes go through
 * setPose(), which does nothing without an animator.
 */
#include "player/movement.h"
#include "combat/EnemyDamage.h"

#include "flow/FixedObjects.h"
#include "flow/menu.h"
#include "flow/nextlevel.h"
#include "progression/CharacterManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextGraphic.h"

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
    c.field("m_ScaleX", &movement::m_ScaleX);
    c.field("m_ScaleY", &movement::m_ScaleY);
    c.field("m_ScaleZ", &movement::m_ScaleZ);
    c.field("m_centerX", &movement::m_centerX);
    c.field("m_centerY", &movement::m_centerY);
    c.field("m_centerZ", &movement::m_centerZ);
    c.field("Anim", &movement::Anim);
    c.field("controller", &movement::controller);
    c.field("slider", &movement::slider);
    c.field("sound1", &movement::sound1);
    c.field("sound4", &movement::sound4);
    c.field("particle", &movement::particle);
    c.field("moneyparticle", &movement::moneyparticle);
    c.field("konum", &movement::konum);
    c.field("objectgun", &movement::objectgun);
    c.field("objectaxe", &movement::objectaxe);
    c.field("objectsword", &movement::objectsword);
    c.field("objectbomb", &movement::objectbomb);
    c.field("axetrigger", &movement::axetrigger);
    c.field("startPoint", &movement::startPoint);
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
    c.op("Starting", &movement::Starting);
    c.op("DamageToPlayer", &movement::DamageToPlayer, {{"damage", 0, kMaxDamage}});
    c.op("animrestart", &movement::animrestart);
    c.op("nullobjectrestart", &movement::nullobjectrestart);
    c.op("dieevent", &movement::dieevent);
    c.op("dans", &movement::dans);
    c.op("finishtrue", &movement::finishtrue);
    c.op("UpdateTargetWaypoint", &movement::UpdateTargetWaypoint);
    c.op("slidervalue", &movement::slidervalue);
    c.op("waits", &movement::waits);
    c.op("animenabled", &movement::animenabled);
    c.op("moneyparti", &movement::moneyparti);
    c.op("speed", &movement::speed);
    c.op("AttackPlayer", &movement::AttackPlayer);
    c.op("ResetAttack", &movement::ResetAttack);
    c.op("stand", &movement::stand);
    c.op("istriggertrue", &movement::istriggertrue);
    c.op("istriggerfalse", &movement::istriggerfalse);
    c.op("axeboolwait", &movement::axeboolwait);
    c.op("wait", &movement::wait);
    c.op("shootwaits", &movement::shootwaits);
}

namespace {
// Parameters the hurt reaction clears.
constexpr std::initializer_list<const char*> kHurtClears = {"attack", "isIdle", "wall", "isWalking", "isrunshoot",
                                                            "isShoot", "slowwalking", "waitidle"};
}  // namespace

void movement::awake() { sl::registerInstance(instance, this); }

void movement::setPose(const char* parameter, bool value) {
    if (Anim) Anim->setBool(parameter, value);
}

void movement::setPoses(std::initializer_list<const char*> falseOnes) {
    for (const char* p : falseOnes) setPose(p, false);
}

void movement::setJoystickCanvas(bool enabled) {
    if (FixedObjects::instance) FixedObjects::instance->setJoystickCanvas(enabled);
}

void movement::start() {
    targetspeed = 8;
    if (transform().childCount() > 0) startPoint = transform().children()[0];
    if (auto* box = gameObject().getComponent<sl::BoxCollider>()) {
        box->size = {m_ScaleX, m_ScaleY, m_ScaleZ};
        box->center = {m_centerX, m_centerY, m_centerZ};
    }
    FixedObjects* hub = FixedObjects::instance.get();
    if (hub) sl::showIfPresent(hub->shootbutton.get(), false);
    controller = gameObject().getComponent<sl::CharacterController>();
    if (hub) {
        sound1 = hub->sound1;
        sound4 = hub->sound4;
        if (hub->slider) {
            sl::showIfPresent(hub->slider.get(), false);
            slider = hub->slider->getComponent<sl::Slider>();
        }
    }
    // Has to come last: Starting() fills the slider that was looked up just above, and skips it
    // while the reference is null.
    Starting();
}

// axetrigger is not counted: an axe without children leaves it null, and counting it would make
// update() repeat the lookup and the animator restart frame after frame.
bool movement::handObjectsMissing() const { return !objectgun || !objectaxe || !objectsword || !objectbomb; }

void movement::Starting() {
    click = dooropen = bomb = gun = finish = die = false;
    HP = 8;
    if (slider) {
        slider->setMaxValue(0.9f);
        slider->setValue(0.9f);
    }
    if (start_ && (handObjectsMissing() || !axetrigger)) {
        animrestart();
        nullobjectrestart();
    }
    axeboolenemy = false;
}

void movement::animrestart() {
    Anim = gameObject().getComponent<sl::Animator>();
    if (!Anim) return;
    Anim->rebind();
    Anim->update(1.0f);
    Anim->setEnabled(true);
}

// Resolves the weapons by child positions instead of names, so reordering the children of a model
// breaks the lookup or swaps the weapons. The early returns leave the old references as they are.
void movement::nullobjectrestart() {
    // The catalogue's object holds the hero model.
    if (!CharacterManager::instance) return;
    sl::GameObject* catalogue = &CharacterManager::instance->gameObject();
    // Taken before the references change. The weapons are hidden only when something was missing,
    // so a repeated call does not hide the one in use.
    const bool wasMissing = !objectgun || !objectaxe || !objectsword || !axetrigger;
    sl::Transform* hand = catalogue->transform().childAtPath({0, 0, 0, 3, 0, 0, 2, 0, 0, 0, 2});
    if (!hand || hand->childCount() < 3) return;
    // Sword and bomb are one object here: showing or hiding either affects both, so when both are
    // set the last call decides.
    objectsword = objectbomb = &hand->children()[0]->gameObject();
    objectgun = &hand->children()[1]->gameObject();
    objectaxe = &hand->children()[2]->gameObject();
    axetrigger = objectaxe->transform().childCount() > 0 ? &objectaxe->transform().children()[0]->gameObject() : nullptr;
    if (wasMissing) {
        sl::showIfPresent(axetrigger.get(), false);
        sl::showIfPresent(objectgun.get(), false);
        sl::showIfPresent(objectaxe.get(), false);
        sl::showIfPresent(objectsword.get(), false);
    }
}

void movement::update() {
    FixedObjects* hub = FixedObjects::instance.get();
    const float dt = sl::Time::deltaTime();

    // 1. Model check.
    if (start_ && handObjectsMissing()) {
        nullobjectrestart();
        animrestart();
    }

    // 2. Pose.
    if (die) {
        cover = hurt = false;
        setPose("stand", false);
        setPose("isDie", true);
        setPoses({"attack", "isIdle", "wall", "isWalking", "hurt", "isrunshoot", "isShoot"});
    } else if (start_) {
        if (hub && hub->enemycounts >= 1 && viewtest) targeting();
        // Comes after targeting(), so a hit takes the gun away at this point whatever targeting()
        // left in the flag.
        if (hurt) {
            gun = false;
            setPose("hurt", true);
            setPoses(kHurtClears);
        }
    }

    // 3-4. Finish run; no motion while dead or not placed.
    if (finish) {
        finishtrue();
    } else if (!die && start_) {
        // 5. Motion, in world axes (joystick up is world +z).
        sl::Vec3 move = hub ? hub->move : sl::Vec3(0);
        // Stored even in the stand-off zone, where the controller is not moved, because
        // locomotion() still reads it for the first drag, the turn and the pose.
        moves = {move.x, 0, move.z};
        if (!area && controller) {
            controller->move({move.x * playerSpeed * dt, 0, move.z * playerSpeed * dt});
            playerVelocity.y += gravityValue * dt;
            controller->move(playerVelocity * dt);
            groundedPlayer = controller->isGrounded();
            // On the ground the fall speed is dropped, otherwise gravity would add to it frame
            // after frame. An upward speed of 0.18 or more is left alone.
            if (groundedPlayer && playerVelocity.y < 0.18f) playerVelocity.y = 0;
        }
        sl::Vec3 p = transform().position();
        // Discards the height the two moves produced, so gravity feeds the ground test but does
        // not sink or lift the hero.
        transform().setPosition({p.x, 0, p.z});

        // 6. The stand-off zone's input mode.
        if (area) {
            if (inBonusLevel()) aimMode();
            else coverMode();
        }

        // 7. First input and locomotion.
        locomotion();
    }

    // 8. Weapon display.
    weaponDisplay();
}

// Poses and turns the hero; the step itself was already made in update(). Gun comes before hurt,
// and hurt before the ordinary poses. The branches clear competing parameters because setting one
// animator flag does not reset the rest.
void movement::locomotion() {
    menu* m = menu::instance.get();
    // Also protects the turn below: a zero vector would give lookRotation() no direction.
    const bool moving = !sl::math::isZero(moves);
    if (moving) {
        say = 1;
        if (m) {
            m->tap();
            sl::showIfPresent(m->dragtext.get(), false);
            if (m->Heroesbutton && m->Heroesbutton->activeSelf()) sl::showIfPresent(m->Heroesbutton.get(), false);
        }
    }
    if (say == 0) return;
    if (moving) {
        if (gun) {
            setPoses({"attack", "isWalking", "isIdle"});
            setPose("isrunshoot", true);
            setPose("isShoot", false);
            axeboolenemy = axeboolitem = false;
        } else if (hurt) {
            gun = false;
            setPose("hurt", true);
            setPoses(kHurtClears);
        } else {
            if (axeboolenemy) {
                // The motion step has already run, so this slowdown counts from the next frame. A
                // later walking frame without the flag restores lastplayerSpeed in the branch
                // below.
                playerSpeed = 0.1f;
                startRoutine(axeboolwait());
            } else {
                playerSpeed = lastplayerSpeed;
            }
            setPoses({"isrunshoot", "isIdle", "isShoot"});
            setPose("isWalking", true);
            setPose("stand", false);
        }
        // The turn fraction uses the fixed step, so it does not depend on the frame rate.
        transform().setRotation(sl::math::slerp(transform().rotation(), sl::math::lookRotation(moves),
                                                rotationSpeed * sl::Time::fixedDeltaTime()));
        return;
    }
    if (gun) {
        sl::showIfPresent(objectgun.get(), true);
        sl::showIfPresent(objectaxe.get(), false);
        sl::showIfPresent(objectsword.get(), false);
        sl::showIfPresent(objectbomb.get(), false);
        setPose("isrunshoot", false);
        setPose("isShoot", true);
        setPoses({"isWalking", "isIdle", "attack"});
    } else if (hurt) {
        gun = false;
        setPose("hurt", true);
        setPoses(kHurtClears);
    } else if (area) {
        if (inBonusLevel()) return;
        setPoses({"isrunshoot", "isShoot", "isWalking", "isIdle", "hurt"});
        // "stand" is the cover pose, in which DamageToPlayer() ignores hits while health is left;
        // letting go of the pointer, or `click`, enters it, and otherwise the hero idles and can
        // be hurt.
        if (sl::Input::pointerUp() || click) {
            setPose("stand", true);
            setPose("isIdle", false);
        } else {
            setPose("stand", false);
            setPose("isIdle", true);
        }
        setPose("slowwalking", false);
    } else {
        setPoses({"isrunshoot", "isShoot", "isWalking"});
        setPose("isIdle", true);
        setPoses({"hurt", "stand"});
    }
}

void movement::lateUpdate() {
    gun = false;
    axeboolenemy = false;
}

void movement::DamageToPlayer(int dmg) {
    // Health running out does not kill by itself; the next hit does. With damage 3, HP goes 8, 5,
    // 2, -1 and the fourth hit reaches the code after this block. Cover is tested only in here, so
    // it does not stop the killing hit.
    if (HP >= 1) {
        if (Anim && Anim->currentStateName() == "stand") return;  // the cover pose takes no damage
        HP -= dmg;
        startRoutine(slidervalue());
        startRoutine(waits());
        return;
    }
    // HP at 0 or below: this hit kills. (A hit taking HP below 0 must not leave
    // the hero unkillable, so "below" counts too.)
    viewtest = false;
    setJoystickCanvas(false);
    setPose("stand", false);
    cover = hurt = gun = axeboolenemy = false;
    die = true;
    if (FixedObjects::instance) sl::showIfPresent(FixedObjects::instance->slider.get(), false);
}

sl::Routine movement::slidervalue() {
    sl::GameObject* bar = FixedObjects::instance ? FixedObjects::instance->slider.get() : nullptr;
    sl::showIfPresent(bar, true);
    // The bar drops by 0.1 per hit whatever the damage: from 0.9, six hits bring it to about 0.3,
    // which is below 0.36, and there it stays. The text carries the exact HP.
    if (slider && slider->value() >= 0.36f) slider->setValue(slider->value() - 0.1f);
    if (bar && bar->transform().childCount() > 1)
        if (auto* t = bar->transform().children()[1]->gameObject().getComponent<sl::TextGraphic>())
            t->text = std::to_string(HP);
    // The bar may be destroyed during the wait, so a Ref is kept across it instead of the raw
    // pointer.
    sl::Ref<sl::GameObject> barRef(bar);
    co_await sl::wait(2.0f);
    sl::showIfPresent(barRef.get(), false);
}

sl::Routine movement::waits() {
    if (die) co_return;
    hurt = true;
    sl::Vec3 move = FixedObjects::instance ? FixedObjects::instance->move : sl::Vec3(0);
    if (!sl::math::isZero({move.x, 0, move.z})) {
        setPose("hurt", true);
        setPoses({"isDie", "attack", "isIdle", "isWalking", "slowwalking", "waitidle", "wall", "isrunshoot", "isShoot"});
    }
    co_await sl::wait(0.3f);
    setPose("hurt", false);
    hurt = false;
    // The effect plays only at even health: with single-point hits from 8 it skips 7, 5, 3 and 1
    // and plays at 6, 4, 2 and 0. Comparing with != 0 also covers odd negative health, where %
    // gives -1. HP is read after the wait, so a second hit within it counts.
    if (HP % 2 != 0) co_return;
    if (auto tpl = sl::Assets::loadTemplate(particle)) {
        sl::GameObject* fx = tpl->instantiate(gameObject().scene(), nullptr, transform().position(), sl::Quat(1, 0, 0, 0));
        if (fx) {
            fx->transform().setParent(&transform(), true);
            if (auto* ps = fx->getComponent<sl::ParticleSystem>(); ps && !ps->isPlaying()) {
                ps->emissionEnabled = true;
                ps->play();
            }
        }
    }
    co_await sl::wait(0.4f);
}

void movement::dieevent() {
    if (menu::instance) menu::instance->gameOver = true;
}

void movement::dans() {
    if (menu::instance) menu::instance->newleveltrue();
    if (Anim) setPose("isIdle", true);
}

// Called each frame while `finish` is set. The hero covers 30 units/s, so 0.5 units per frame at
// 60 frames per second, and moveTowards() stops at the goal instead of passing it.
void movement::finishtrue() {
    const float dt = sl::Time::deltaTime();
    setPoses({"attack", "isIdle", "wall", "isWalking", "hurt", "isrunshoot", "isShoot"});
    setJoystickCanvas(false);
    setPose("isWalking", true);
    nextlevel* exit = nextlevel::instance.get();
    if (!exit || exit->waypoints.size() < 3 || !exit->waypoints[2]) return;
    const sl::Vec3 goal = exit->waypoints[2]->position();
    transform().setPosition(sl::math::moveTowards(transform().position(), goal, 30 * dt));
    // Turns back to the unrotated heading, closing about 8% of the remaining angle per frame at 60
    // frames per second (5 / 60).
    transform().setRotation(sl::math::slerp(transform().rotation(), sl::Quat(1, 0, 0, 0), dt * 5));
    const float d = sl::math::magnitude(goal - transform().position());
    // Counts frames spent within minDistance, not waypoints: from 0 the index reaches 3 on the
    // third such frame, UpdateTargetWaypoint() then sets the finish pose, and the limit of 2 keeps
    // this from happening again.
    if (d <= minDistance && targetWaypointIndex <= 2) {
        ++targetWaypointIndex;
        UpdateTargetWaypoint();
    }
    // Catches the case where the index was already past 2 and the count above is skipped;
    // moveTowards() lands on the goal exactly, so d does reach 0.
    if (d < 0.001f) setPose("isFinish", true);
}

void movement::UpdateTargetWaypoint() {
    if (targetWaypointIndex != 3) return;
    setPose("isWalking", false);
    setPose("isFinish", true);
    setPose("pickup", false);
}

sl::Routine movement::animenabled() {
    if (Anim) Anim->setEnabled(false);
    co_await sl::wait(0.2f);
    if (Anim) Anim->setEnabled(true);
}

sl::Routine movement::moneyparti() {
    auto tpl = sl::Assets::loadTemplate(moneyparticle);
    if (!tpl || !konum) co_return;
    sl::GameObject* fx = tpl->instantiate(gameObject().scene(), nullptr, konum->position(), sl::Quat(1, 0, 0, 0));
    auto* ps = fx ? fx->getComponent<sl::ParticleSystem>() : nullptr;
    // An effect that already plays on creation is left to run its course; only one started here is
    // stopped after 0.5 s.
    if (!ps || ps->isPlaying()) co_return;
    sl::Ref<sl::ParticleSystem> effect(ps);
    effect->play();
    co_await sl::wait(0.5f);
    if (effect) effect->stop();
}

// Full speed for 1 s, a near stop for 0.6 s, then full speed again. locomotion() writes
// playerSpeed as well on walking frames, so the slow phase holds only while that code is not
// setting it.
sl::Routine movement::speed() {
    playerSpeed = lastplayerSpeed;
    co_await sl::wait(1.0f);
    playerSpeed = 0.1f;
    co_await sl::wait(0.6f);
    playerSpeed = lastplayerSpeed;
}

}  // namespace game
