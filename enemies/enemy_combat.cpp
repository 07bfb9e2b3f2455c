// The guard's shots, damage, death sequence and the routines its animation
// clips may call.
#include "enemies/enemy.h"

#include "combat/spawnbullet.h"
#include "enemies/RagDoll.h"
#include "flow/FixedObjects.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "player/movement.h"

namespace game {

// Fires nothing when the hub, the aim object or the spawner component is absent, so callers need
// not check. The spawner is looked up on the hub's own object, not on the guard.
void enemy::fireBullet(const sl::Quat& rotation) {
    FixedObjects* hub = FixedObjects::instance.get();
    if (!hub || !Destination) return;
    if (auto* spawner = hub->gameObject().getComponent<spawnbullet>()) spawner->Enemyshoot(true, Destination, rotation);
}

// The gun is shown and the guard stopped even when the cooldown or the hero's death then refuses
// the shot.
void enemy::AttackPlayer() {
    holdGun();
    stopAgent();
    if (alreadyAttacked || (Player && Player->die)) return;
    faceHero();
    if (FixedObjects::instance && FixedObjects::instance->sound3) FixedObjects::instance->sound3->play();
    // This tests the name of the child at index 2, not the guard's own name as namedNormal does.
    // Without such a child the shot goes through waitbonusgun.
    sl::Transform* third = transform().childCount() > 2 ? transform().children()[2] : nullptr;
    if (!third || third->gameObject().name != "Enemynormal") {
        startRoutine(waitbonusgun());
        return;
    }
    // Raised before the area test, so both outcomes block further calls: 2 seconds after a bullet,
    // only half a second when the hero's area flag was down and nothing was fired.
    alreadyAttacked = true;
    if (Player && Player->area) {
        fireBullet(sl::math::euler(-90, 0.82f, 2));
        invoke("ResetAttack", 2);
    } else {
        invoke("ResetAttack", 0.5f);
    }
}

// In a bonus level the bullet leaves 0.7 seconds after the call; elsewhere there is no wait before
// it.
sl::Routine enemy::waitbonusgun() {
    if (bonusLevel()) co_await sl::wait(0.7f);
    fireBullet(ObjStartPoint(0));
    alreadyAttacked = true;
    invoke("ResetAttack", 2);
}

void enemy::DamageToEnemy(int dmg) {
    if (sound2 && !sound2->isPlaying()) sound2->play();
    hurt = true;
    // The bar drops by smoothTime whatever dmg is. With the default 0.3 that is a third of the 0.9
    // maximum set in agentstart.
    if (slider) slider->setValue(slider->value() - smoothTime);
    HP -= dmg;
    hurt = false;
    stopAgent();
    // Only a surviving guard flinches. From the starting HP of 1, a hit of 1 leaves 0 and goes
    // straight to the death steps below.
    if (HP >= 1) {
        hurt = true;
        startRoutine(waithurt());
    }
    // The death counts once, when HP first reaches 0 or below: a hit that
    // overshoots 0 must still open the exit.
    if (HP <= 0 && !deathCounted_) {
        deathCounted_ = true;
        if (FixedObjects::instance) FixedObjects::instance->NewEnemyCount(1);
        sl::showIfPresent(ucgen.get(), false);
    }
    if (HP <= 0) {
        gameObject().setLayerByName("picked");
        gameObject().tag = "Untagged";
        // Only marks the death; update sees the flag on its next tick and starts dieenemyson.
        die = true;
    }
}

// Holds the hurt state for 0.8 seconds, during which poseByMotion also reads the hurt field.
sl::Routine enemy::waithurt() {
    if (die) co_return;
    hurt = true;
    set("hurt", true);
    clear({"isDie", "attack", "isIdle", "isWalking", "slowwalking", "waitidle", "wall", "isrunshoot", "isShoot"});
    co_await sl::wait(0.8f);
    set("hurt", false);
    hurt = false;
}

void enemy::SetKinematic(bool value) { ragdoll::setKinematic(gameObject(), value); }
void enemy::detectCollisions3(bool value) { ragdoll::freeze(gameObject(), value); }
void enemy::Setcol(bool value) { ragdoll::setTriggers(gameObject(), value); }

// Lowers the hero's area flag, except in a bonus level, and the patrol flag that all guards share.
void enemy::dieevent() {
    if (!bonusLevel() && Player) Player->area = false;
    volta = false;
    if (player && Player) Player->axeboolenemy = false;
}

// Turns the guard from an animated agent into a falling body, lets it settle, then freezes and
// deactivates it. The order matters: agent and animator let go first, then physics takes over.
sl::Routine enemy::dieenemyson() {
    gameObject().setLayerByName("picked");
    gameObject().tag = "Untagged";
    if (nMesh) nMesh->setEnabled(false);
    volta = false;
    sl::showIfPresent(sliderobject.get(), false);
    auto* body = gameObject().getComponent<sl::Rigidbody>();
    if (body) body->detectCollisions = false;
    set("isDie", true);
    if (body) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    // An animator left running would keep writing the pose that the released rag doll is meant to
    // control.
    if (Anim) Anim->setEnabled(false);
    SetKinematic(false);
    // The push needs the body already non-kinematic, because a kinematic body does not react to
    // impulses.
    if (body) body->addImpulse(transform().forward() * 50.0f);
    dieevent();
    sl::showIfPresent(objectgun.get(), false);
    sl::showIfPresent(objectaxe.get(), false);
    sl::showIfPresent(axetrigger.get(), false);
    // The fall lasts stopTime seconds. With the defaults 2.2 and 0.3 the object disappears about
    // 2.5 seconds after the routine starts.
    co_await sl::wait(stopTime);
    if (auto* box = gameObject().getComponent<sl::BoxCollider>()) box->isTrigger = true;
    if (body) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    detectCollisions3(true);
    co_await sl::wait(smoothTime);
    gameObject().setActive(false);
}

sl::Routine enemy::dieenemy() {
    co_await sl::wait(0.1f);
    hurt = false;
    set("isDie", true);
    clear({"attack", "isIdle", "wall", "isWalking", "hurt", "isrunshoot", "isShoot", "slowwalking", "waitidle"});
}

// Aims at the hero's real position rather than the levelled point of faceHero, so the guard can
// tilt when the heights differ.
sl::Routine enemy::standshoot() {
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
    co_await sl::wait(smoothTime);
}

// Halts the agent through isStopped instead of replacing its destination, so it can resume the
// same path after 0.8 seconds.
sl::Routine enemy::waitidle() {
    volta = false;
    if (nMesh) nMesh->isStopped = true;
    set("waitidle", true);
    set("slowwalking", false);
    co_await sl::wait(0.8f);
    if (nMesh) nMesh->isStopped = false;
    volta = true;
}

sl::Routine enemy::animenabled() {
    if (Anim) Anim->setEnabled(false);
    co_await sl::wait(smoothTime);
    if (Anim) Anim->setEnabled(true);
}

// Fetches the animator again and resets it to its starting pose while it is disabled, then lets it
// run.
void enemy::animrestart() {
    Anim = gameObject().getComponent<sl::Animator>();
    if (!Anim) return;
    Anim->setEnabled(false);
    Anim->rebind();
    Anim->evaluateAtZero();
    Anim->setEnabled(true);
}

}  // namespace game
