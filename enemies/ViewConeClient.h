// What a view cone needs of the enemy it serves. `enemy` and `specialenemy`
// implement it; the cone finds it among the components of its own object at
// its first frame and keeps it in its `Enemy` (or `specialenemy`) field.
#pragma once

namespace game {

class ViewConeClient {
public:
    // The enemy's `die`: a dead enemy's cone is cleared and hidden.
    virtual bool viewConeOwnerDead() const = 0;
    // Publishes what the cone saw: the guard's own `viewtest`, or the
    // class-wide `specialenemy.viewtest`.
    virtual void setViewtestFromCone(bool seen) = 0;

protected:
    ~ViewConeClient() = default;
};

}  // namespace game
