// Launches pooled projectiles from a muzzle and parks them again. Lives on the
// hub's scene object; the hero, the bomb arc, the guards and the special
// enemies fire through it, and the hit rules park through it.
//
// Every operation takes the next copy of its pool (the oldest one, even if it
// is still flying), places it at the muzzle and then either parks it (shoot
// false: inactive, kinematic, no gravity, left at the muzzle's position) or
// launches it with its own push. A launch also sets the muzzle's local
// rotation to `rotation`, which the muzzle keeps.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class Objectpool;
class movement;

class spawnbullet : public sl::Component {
    SL_COMPONENT(spawnbullet)
public:
    sl::Ref<movement> Player;  // the hub's hero, taken on the first frame
    sl::Ref<Objectpool> objectPool;

    void start() override;

    // Hero pool 0: forward x 19 and up x 1 impulses, then the velocity x 10.
    // Without a hero the copy only drops from the muzzle.
    void Playershoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation);
    // Guard pool 0: forward x 25 and up x 2 impulses, with or without a hero.
    void Enemyshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation);
    // Special pool 0: forward x 10 and up x 0.9 impulses, then the velocity x 10.
    void SpecialEnemyshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation);
    // Hero pool 1: no impulse, the velocity becomes `vo` (world space).
    void Playerbombshoot(bool shoot, const sl::Ref<sl::GameObject>& Destination, const sl::Quat& rotation,
                         const sl::Vec3& vo);

private:
    struct Push {
        float forward = 0;
        float up = 0;
        bool needsHero = true;
        bool scaleVelocity = false;
    };
    void launch(sl::GameObject* copy, bool shoot, const sl::Ref<sl::GameObject>& Destination,
                const sl::Quat& rotation, const Push& push);
};

}  // namespace game
