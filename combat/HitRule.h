// What the projectiles' hit rules share: their two authored damage values,
// parking through the hub's spawner, and the camera shake request.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace game {

class HitRule : public sl::Component {
public:
    int DamageToEnemy = 1;
    int DamageToPlayer = 1;

    static sl::Quat ObjStartPoint(float angle);

    template <class T>
    static void describeDamage(sl::ClassBuilder<T>& c) {
        c.field("DamageToEnemy", &T::DamageToEnemy);
        c.field("DamageToPlayer", &T::DamageToPlayer);
    }

protected:
    // Hands this projectile back to its pool: the spawner's launch operation
    // called with shoot = false at this object.
    enum class Pool { Player, Enemy, SpecialEnemy };
    void park(Pool pool);
    static void shakeCamera();
    // Damages the guard or special enemy on `target` by DamageToEnemy.
    void damageEnemy(sl::GameObject& target);
    void damageHero(sl::GameObject& target);
};

}  // namespace game
