/*
 * Launches pooled projectiles from a muzzle. Each shoot method takes the next copy from its pool;
 * the three bullet methods hand it to launch with their own push, while the bomb sets a velocity
 * directly. In both paths the copy is parked at the muzzle first, then activated, released and
 * sent off. Player is found in start from the hub, and only the guards' shots are pushed without
 * it.
 */
#include "combat/spawnbullet.h"

#include "combat/Objectpool.h"
#include "flow/FixedObjects.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement.h"

namespace game {

SL_REGISTER(spawnbullet) {
    c.field("Player", &spawnbullet::Player);
    c.field("objectPool", &spawnbullet::objectPool);
    c.op("Playershoot", &spawnbullet::Playershoot);
    c.op("Enemyshoot", &spawnbullet::Enemyshoot);
    c.op("SpecialEnemyshoot", &spawnbullet::SpecialEnemyshoot);
    c.op("Playerbombshoot", &spawnbullet::Playerbombshoot);
}

namespace {

void freeze(sl::Rigidbody* body) {
    if (!body) return;
    // Keeps a waiting copy from falling or drifting.
    body->isKinematic = true;
    body->useGravity = false;
}

// Inactive, at the muzzle, frozen: the state of a copy between two launches.
void park(sl::GameObject& copy, sl::Rigidbody* body, const sl::Vec3& at) {
    // Hidden before it moves, so a copy still in flight is not active while it jumps to the
    // muzzle.
    copy.setActive(false);
    copy.transform().setPosition(at);
    freeze(body);
}

}  // namespace

void spawnbullet::start() {
    sl::GameObject* hero = FixedObjects::instance ? FixedObjects::instance->Player.get() : nullptr;
    Player = hero ? hero->getComponent<movement>() : nullptr;
    // Advances hero pool 0 by one; its copies are inactive already.
    if (Player && objectPool)
        if (sl::GameObject* copy = objectPool->GetPooledObjectPlayer(0)) copy->setActive(false);
}

void spawnbullet::launch(sl::GameObject* copy, bool shoot, const sl::Ref<sl::GameObject>& Destination,
                         const sl::Quat& rotation, const Push& push) {
    sl::GameObject* muzzle = Destination.get();
    if (!copy || !muzzle) return;
    sl::Rigidbody* body = copy->getComponent<sl::Rigidbody>();
    const sl::Vec3 at = muzzle->transform().position();
    park(*copy, body, at);
    // The copy was already taken from the ring, so a call with shoot false still uses up a turn.
    if (!shoot) {
        park(*copy, body, at);
        return;
    }
    copy->setActive(true);
    if (body) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    // Without a hero the copy stays active with gravity on but gets no push.
    if (push.needsHero && !Player) return;
    // The muzzle turns first because both impulses are read from its forward and up axes.
    muzzle->transform().setLocalRotation(rotation);
    if (!body) return;
    // An impulse is divided by mass: a forward push of 19 adds a speed of 19 to a body of mass 1,
    // and 9.5 to one of mass 2.
    body->addImpulse(push.forward * muzzle->transform().forward());
    body->addImpulse(push.up * muzzle->transform().up());
    // The impulses land at the next physics step; this scales what the body
    // has now, which is nothing for a copy that was parked.
    if (push.scaleVelocity) body->setVelocity(body->velocity() * 10.0f);
}

void spawnbullet::Playershoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation) {
    if (!objectPool) return;
    launch(objectPool->GetPooledObjectPlayer(0), shoot, Destination, rotation, {19, 1, true, true});
}

void spawnbullet::Enemyshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation) {
    if (!objectPool) return;
    // Both flags are off, so a guard's bullet is pushed even with no Player and its velocity is
    // not scaled.
    launch(objectPool->GetPooledObjectEnemy(0), shoot, Destination, rotation, {25, 2, false, false});
}

void spawnbullet::SpecialEnemyshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination,
                                    const sl::Quat& rotation) {
    if (!objectPool) return;
    launch(objectPool->GetPooledObjectSpecialEnemy(0), shoot, Destination, rotation, {10, 0.9f, true, true});
}

void spawnbullet::Playerbombshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation,
                                  const sl::Vec3& vo) {
    if (!objectPool) return;
    sl::GameObject* copy = objectPool->GetPooledObjectPlayer(1);
    sl::GameObject* muzzle = Destination.get();
    if (!copy || !muzzle) return;
    sl::Rigidbody* body = copy->getComponent<sl::Rigidbody>();
    const sl::Vec3 at = muzzle->transform().position();
    park(*copy, body, at);
    if (!shoot) {
        freeze(body);
        copy->setActive(false);
        copy->transform().setPosition(at);
        return;
    }
    copy->setActive(true);
    if (body) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    if (!Player) return;
    muzzle->transform().setLocalRotation(rotation);
    // vo is used as given: neither the body's mass nor the muzzle's new rotation changes it.
    if (body) body->setVelocity(vo);
}

}  // namespace game
