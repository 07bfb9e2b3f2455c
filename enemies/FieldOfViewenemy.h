// A guard's view cone, on the guard's own object: decides every physics tick
// whether the guard sees the hero (published as the guard's `viewtest`) and,
// while the hero is near, draws the translucent fan on the floor: orange
// while the hero is not seen, red once it is. Not drawn in the bonus level,
// where the guards still see the hero up to 13.5.
#pragma once

#include "enemies/ViewCone.h"

namespace game {

class FieldOfViewenemy : public ViewCone {
    SL_COMPONENT(FieldOfViewenemy)
public:
    static inline int collidercount = 150;

    static const ViewConeVariant kVariant;

    // The guard's `enemy` on the same object (a ViewConeClient).
    sl::Ref<sl::Component> Enemy;

    void fixedUpdate() override { Watch(); }

protected:
    const ViewConeVariant& variant() const override { return kVariant; }
    int colliderCount() const override { return collidercount; }
    sl::Ref<sl::Component>& servedEnemy() override { return Enemy; }
    const sl::Ref<sl::Component>& servedEnemy() const override { return Enemy; }
};

}  // namespace game
