// The special enemy's volley, damage, death sequence and the routines its
// animation clips may call.
#include "enemies/specialenemy.h"

#include <algorithm>

#include "combat/spawnbullet.h"
#include "enemies/RagDoll.h"
#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include "player/CameraController.h"
#include "player/movement.h"

namespace game {

// Even during the cooldown the gun is taken in hand and, once exitReached holds, the agent stops
// and faces the hero; alreadyAttacked holds back only the volley.
void specialenemy::AttackPlayer() {
    holdGun();
    if (exitReached() && player && !die) {
        stopAgent();
        faceHero();
    }
    if (alreadyAttacked) return;
    bullet3 = true;
    if (player && !die) {
        faceHero();
        ObjInstantiate();
    }
    // The cooldown starts whether or not bullets left, so a call without a hero also blocks the
    // next 1.5 seconds.
    alreadyAttacked = true;
    invoke("ResetAttack", 1.5f);
}

// The agent halts before the checks, so the enemy stands still even when the hero is dead and
// nothing is fired.
void specialenemy::ObjInstantiate() {
    stopAgent();
    if (Player && Player->die) return;
    FixedObjects* hub = FixedObjects::instance.get();
    if (!hub) return;
    if (hub->sound3) hub->sound3->play();
    auto* spawner = hub->gameObject().getComponent<spawnbullet>();
    if (!spawner || !Destination) return;
    // One bullet goes out for each angle, -35, 0 and 35, all sharing the same Destination.
    for (float angle : {-35.0f, 0.0f, 35.0f}) spawner->SpecialEnemyshoot(true, Destination, ObjStartPoint(angle));
}

// Ends the cooldown and turns the enemy to fleeing through run; the waypoint is given only to an
// enabled agent of a living enemy.
void specialenemy::ResetAttack() {
    alreadyAttacked = false;
    run = true;
    gun = false;
    if (exitReached() && player && !die && nMesh && nMesh->enabled())
        if (sl::Transform* wp = waypoint()) nMesh->setDestination(wp->position());
}

void specialenemy::runways() {
    // After the last flee point the enemy cycles from the third one. Index 0
    // also means "not hit yet" (the engaged rule is off there), so a list
    // shorter than three never wraps back to 0: it stays on its last point
    // (fleePoint() reads a lone point for index 1).
    const int n = int(runpoints.size());
    // With five points the index goes 1, 2, 3, 4, 2, 3; with two it goes to 1 and stays there.
    if (++runpointIndex >= n) runpointIndex = n >= 3 ? 2 : std::max(1, n - 1);
}

// viewtest is shared, so one special enemy's cone seeing the hero holds back this step for all of
// them.
void specialenemy::ways() {
    if (isInFov || viewtest) return;
    nextWaypoint();
}

void specialenemy::DamageToEnemy(int dmg) {
    if (sound2 && !sound2->isPlaying()) sound2->play();
    hurt = true;
    // The bar drops by a fixed 0.3 per hit, whatever dmg is.
    if (slider) slider->setValue(slider->value() - 0.3f);
    hurt = false;
    HP -= dmg;
    // A survivor drops its attack poses and heads for the next flee point. Clearing volta reaches
    // every special enemy, since the flag is static.
    if (HP > 0) {
        gun = false;
        run = true;
        balta = false;
        volta = false;
        runways();
        clear({"attack", "isrunshoot", "isShoot"});
    }
    // The death counts once, when HP first reaches 0 or below: a hit that
    // overshoots 0 must still open the exit.
    if (HP <= 0 && !deathCounted_) {
        deathCounted_ = true;
        sl::showIfPresent(objectgun.get(), false);
        sl::showIfPresent(objectaxe.get(), false);
        if (FixedObjects::instance) FixedObjects::instance->NewEnemyCount(1);
        sl::showIfPresent(ucgen.get(), false);
    }
    // Runs again on later hits without harm, as it only sets fixed values. It marks the enemy dead
    // but does not start the fall, which is dieenemyson's work.
    if (HP <= 0) {
        gameObject().setLayerByName("picked");
        gameObject().tag = "Untagged";
        die = true;
    }
}

// These three apply a setting to the rag doll's parts; detectCollisions3 calls freeze, whatever
// its name suggests.
void specialenemy::SetKinematic(bool value) { ragdoll::setKinematic(gameObject(), value); }
void specialenemy::detectCollisions3(bool value) { ragdoll::freeze(gameObject(), value); }
void specialenemy::Setcol(bool value) { ragdoll::setTriggers(gameObject(), value); }

void specialenemy::dieevent() {
    if (player && Player) Player->axeboolenemy = false;
}

// Runs the fall in order: leave the target layer, switch off navigation, spawn the effect, release
// the pieces, then freeze and hide them. The whole takes about two seconds.
sl::Routine specialenemy::dieenemyson() {
    gameObject().setLayerByName("picked");
    gameObject().tag = "Untagged";
    sl::showIfPresent(sliderobject.get(), false);
    set("isDie", true);
    // Navigation must be off before the pieces are released, or the agent could go on steering the
    // object while physics moves it.
    if (nMesh) nMesh->setEnabled(false);
    volta = false;
    auto* body = gameObject().getComponent<sl::Rigidbody>();
    if (body) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (!particle.empty()) {
        std::vector<std::string> errors;
        if (auto effect = sl::Assets::loadTemplate(particle, &errors)) {
            // The copy gets no parent, so hiding the enemy at the end does not cut the effect
            // short.
            sl::GameObject* copy = effect->instantiate(gameObject().scene(), nullptr, transform().position(),
                                                       sl::Quat(1, 0, 0, 0));
            if (auto* ps = copy ? copy->getComponent<sl::ParticleSystem>() : nullptr; ps && !ps->isPlaying()) {
                ps->emissionEnabled = true;
                ps->play();
            }
        } else {
            sl::log::warning("specialenemy: death effect \"" + particle + "\" could not be loaded; it falls without it");
        }
    }
    SetKinematic(false);
    // The pieces leave the target layer with the enemy: the hero's view must
    // not aim at a body on the floor.
    ragdoll::moveParts(gameObject(), "picked");
    if (body) {
        body->addImpulse(transform().forward() * 50.0f);
        body->addForce({0, -3030, 0});
    }
    dieevent();
    co_await sl::wait(1.5f);
    // The pieces are frozen after 1.5 seconds and stay visible another half second; the object is
    // then deactivated, not destroyed.
    detectCollisions3(true);
    co_await sl::wait(0.5f);
    gameObject().setActive(false);
}

// Holds the hurt pose for 0.3 seconds with the other animator flags cleared, so that no other pose
// competes with it.
sl::Routine specialenemy::waithurt() {
    if (die) co_return;
    hurt = true;
    set("hurt", true);
    clear({"isDie", "attack", "isIdle", "isWalking", "slowwalking", "waitidle", "wall", "isrunshoot", "isShoot"});
    co_await sl::wait(0.3f);
    set("hurt", false);
    hurt = false;
}

sl::Routine specialenemy::waitgun() {
    if (!Player || die || !nMesh || !nMesh->enabled()) co_return;
    if (player) transform().lookAt(player->position());
    gun = true;
    stopAgent();
    co_await sl::wait(0.3f);
    gun = false;
    // The agent is checked again because dieenemyson may have disabled it during the wait.
    if (nMesh && nMesh->enabled())
        if (sl::Transform* wp = waypoint()) nMesh->setDestination(wp->position());
}

sl::Routine specialenemy::dieenemy() {
    co_await sl::wait(0.1f);
    hurt = false;
    set("isDie", true);
    clear({"attack", "isIdle", "wall", "isWalking", "hurt", "isrunshoot", "isShoot", "slowwalking", "waitidle"});
}

// gun stays true when this ends; ResetAttack, a survived hit or waitgun clears it.
sl::Routine specialenemy::standshoot() {
    stopAgent();
    set("isShoot", true);
    clear({"isrunshoot", "hurt", "attack", "isIdle", "wall", "isWalking", "slowwalking", "waitidle"});
    if (player) {
        stopAgent();
        transform().lookAt(player->position());
    }
    holdGun();
    volta = false;
    balta = false;
    gun = true;
    co_await sl::wait(0.4f);
}

}  // namespace game
