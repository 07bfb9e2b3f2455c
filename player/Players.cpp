/*
 * Drives a follower in two passes per frame: follow() chooses the navigation target and a pose
 * from the distance to the hero, then poseByMotion() adjusts that pose by whether the object has
 * moved since the previous frame. Both write the same animator parameters, so the later write wins
 * and their order matters. start() takes the hero from FixedObjects, which must hold it by then;
 * with no hero found, update() only pins the height. The agent is switched on shortly after start,
 * and update() waits for that and for the hero's first drag.
 */
#include "player/Players.h"

#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Slider.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(Players) {
    c.field("Player", &Players::Player);
    c.field("player", &Players::player);
    c.field("nMesh", &Players::nMesh);
    c.field("controller", &Players::controller);
    c.field("Anim", &Players::Anim);
    c.field("distance", &Players::distance);
    c.field("lastPos", &Players::lastPos);
    c.field("die", &Players::die);
    c.field("hurt", &Players::hurt);
    c.field("balta", &Players::balta);
    c.field("gun", &Players::gun);
    c.field("items", &Players::items);
    c.field("objectgun", &Players::objectgun);
    c.field("objectaxe", &Players::objectaxe);
    c.field("axetrigger", &Players::axetrigger);
    c.field("waypoints", &Players::waypoints);
    c.field("waypointIndex", &Players::waypointIndex);
    c.field("HP", &Players::HP);
    c.field("target", &Players::target);
    c.field("smoothTime", &Players::smoothTime);
    c.field("yVelocity", &Players::yVelocity);
    c.field("finish", &Players::finish);
    c.field("playerdetect", &Players::playerdetect);
    c.field("timeBetweenAttacks", &Players::timeBetweenAttacks);
    c.field("projectile", &Players::projectile);
    c.field("Destination", &Players::Destination);
    c.field("maxAngle", &Players::maxAngle);
    c.field("maxRadius", &Players::maxRadius);
    c.field("isInFov", &Players::isInFov);
    c.field("pathHolder", &Players::pathHolder);
    c.field("speed", &Players::speed);
    c.field("waitTime", &Players::waitTime);
    c.field("turnSpeed", &Players::turnSpeed);
    c.field("ucgen", &Players::ucgen);
    c.field("objectsword", &Players::objectsword);
    c.field("axeboolenemy", &Players::axeboolenemy);
    c.field("axeboolitem", &Players::axeboolitem);
    c.field("enemynull", &Players::enemynull);
    c.field("walk", &Players::walk);
    c.field("idle", &Players::idle);
    c.field("parti2", &Players::parti2);
    c.field("particle", &Players::particle);
    c.field("slider", &Players::slider);
    c.op("startAgent", &Players::startAgent);
    c.op("ways", &Players::ways);
    c.op("dieevent", &Players::dieevent);
    c.op("dans", &Players::dans);
}

namespace {
// Pose parameters besides "isFinish"; each pose sets one of them and clears the rest.
constexpr std::initializer_list<const char*> kAllButIdle = {"isDie",  "attack",   "wall",        "isWalking", "hurt",
                                                            "isrunshoot", "isShoot", "slowwalking", "waitidle"};
constexpr std::initializer_list<const char*> kAllButWalking = {"isDie", "attack",  "isIdle",      "wall",    "hurt",
                                                               "isrunshoot", "isShoot", "slowwalking", "waitidle"};
constexpr std::initializer_list<const char*> kAllButDie = {"attack",     "isIdle",  "wall",        "isWalking", "hurt",
                                                           "isrunshoot", "isShoot", "slowwalking", "waitidle"};
}  // namespace

void Players::setPose(const char* parameter, bool value) {
    if (Anim) Anim->setBool(parameter, value);
}

void Players::setPoses(std::initializer_list<const char*> falseOnes) {
    for (const char* p : falseOnes) setPose(p, false);
}

void Players::start() {
    nMesh = gameObject().getComponent<sl::NavMeshAgent>();
    // The agent stays off for 0.025 s; the delayed call uses the name startAgent is registered
    // under above, so renaming the operation means changing it here too.
    if (nMesh) nMesh->setEnabled(false);
    invoke("startAgent", 0.025f);
    gun = balta = finish = die = false;
    sl::GameObject* hero = FixedObjects::instance ? FixedObjects::instance->Player.get() : nullptr;
    Player = hero ? hero->getComponent<movement>() : nullptr;
    player = hero ? &hero->transform() : nullptr;
    controller = gameObject().getComponent<sl::CharacterController>();
    Anim = gameObject().getComponent<sl::Animator>();
    sl::showIfPresent(axetrigger.get(), false);
}

void Players::startAgent() {
    if (nMesh) nMesh->setEnabled(true);
}

// Steps round the list: with three waypoints the index goes 0, 1, 2, 0. An empty list leaves it at
// 0, which is then no valid index.
void Players::ways() {
    ++waypointIndex;
    if (waypointIndex >= int(waypoints.size())) waypointIndex = 0;
}

void Players::dieevent() { sl::GameObject::destroy(&gameObject()); }

void Players::update() {
    const sl::Vec3 p = transform().position();
    // Runs before the early return, so the height is 0 even while the follower waits. movement
    // pins the hero in the same way while it is steered, which makes the distance below a ground
    // distance.
    transform().setPosition({p.x, 0, p.z});
    if (!nMesh || !nMesh->enabled() || !Player || Player->say == 0) return;
    distance = player ? sl::math::magnitude(player->position() - transform().position()) : 0;
    nMesh->speed = 8;
    follow();
    if (!die) poseByMotion();
    lastPos = transform().position();
}

// Distance bands, not one limit, decide the state: at 2.05 units a follower that had stopped stays
// put, while one still running keeps its last destination. At 10 it chases; at 18 nothing new is
// ordered.
void Players::follow() {
    if (die) {
        nMesh->setDestination(transform().position());
        hurt = false;
        sl::log::debug("die");
        setPose("isDie", true);
        setPoses(kAllButDie);
    } else if (distance <= 2) {
        nMesh->setDestination(transform().position());
        if (Player->finish) {
            gameObject().setLayerByName("unpicked");
            // kAllButDie leaves out "isDie", so the two calls together clear all ten pose
            // parameters before "isFinish" goes on.
            setPose("isDie", false);
            setPoses(kAllButDie);
            setPose("isFinish", true);
        } else {
            setPose("isIdle", true);
            setPoses(kAllButIdle);
            setPose("isFinish", false);
        }
    } else if (distance > 2.1f && distance < 18 && player) {
        setPose("isWalking", true);
        setPoses(kAllButWalking);
        setPose("isFinish", false);
        nMesh->setDestination(player->position());
    }
    // Between 2 and 2.1 units, and from 18 on, the follower keeps what it has.
}

// Both positions compared here were taken after the height was pinned to 0, so only movement over
// the ground counts.
void Players::poseByMotion() {
    const bool moved = !sl::math::isZero(transform().position() - lastPos);
    if (!moved) {
        // Not exclusive with the weapon branches below, which run afterwards and overwrite what
        // they share: a hurt, unarmed follower has "isIdle" cleared here and set again there,
        // while "hurt" stays on.
        if (hurt) {
            setPose("hurt", true);
            setPoses({"attack", "isIdle", "wall", "isWalking", "slowwalking", "waitidle"});
        }
        // The axe wins when both weapon flags are set, and `items` holds the gun back; the moving
        // half below uses the same order.
        if (balta) {
            setPose("attack", true);
            sl::showIfPresent(objectgun.get(), false);
            sl::showIfPresent(objectaxe.get(), true);
            setPose("isIdle", true);
            setPoses({"isWalking", "waitidle", "slowwalking"});
        } else if (gun && !items) {
            sl::showIfPresent(objectgun.get(), true);
            sl::showIfPresent(objectaxe.get(), false);
            setPose("isrunshoot", false);
            setPose("isShoot", true);
            setPoses({"attack", "isIdle", "wall", "isWalking", "waitidle", "slowwalking"});
        } else if (Player->finish) {
        } else {
            // The empty branch above keeps the finish pose set by follow() from being replaced by
            // idle; dropping it would let this code run at the exit.
            balta = false;
            setPoses({"attack", "isrunshoot", "isShoot", "wall", "isWalking", "slowwalking"});
            setPose("isIdle", true);
        }
        return;
    }
    if (hurt) {
        setPose("hurt", true);
        setPoses({"attack", "isIdle", "wall", "isWalking", "isrunshoot", "isShoot", "slowwalking", "waitidle"});
    }
    if (balta) {
        sl::showIfPresent(objectgun.get(), false);
        sl::showIfPresent(objectaxe.get(), true);
        setPose("attack", true);
        setPose("isIdle", false);
        setPose("isWalking", true);
        setPoses({"waitidle", "slowwalking"});
    } else if (gun && !items) {
        sl::showIfPresent(objectgun.get(), true);
        sl::showIfPresent(objectaxe.get(), false);
        setPose("isrunshoot", true);
        // Clears the "hurt" that may just have been set, so running with the gun hides the hurt
        // reaction; the standing gun pose leaves it on.
        setPoses({"isShoot", "hurt", "attack", "isIdle", "wall", "isWalking", "waitidle", "slowwalking"});
    } else if (Player->finish) {
    } else {
        sl::showIfPresent(objectgun.get(), false);
        sl::showIfPresent(objectaxe.get(), true);
        setPoses({"isrunshoot", "isShoot", "wall", "attack", "isIdle"});
        setPose("isWalking", true);
        setPoses({"waitidle", "slowwalking"});
    }
}

}  // namespace game
