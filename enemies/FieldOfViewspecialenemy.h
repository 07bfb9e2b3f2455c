// A special enemy's view cone: the guard's cone (ViewCone) with a wider,
// fainter fan drawn as separate rays, shown in every level, run in the frame
// tick. What it sees goes to the class-wide `specialenemy.viewtest`, so the
// last special enemy ticked in a frame decides it for all of them.
#pragma once

#include "enemies/ViewCone.h"

namespace game {

class FieldOfViewspecialenemy : public ViewCone {
    SL_COMPONENT(FieldOfViewspecialenemy)
public:
    static inline int collidercount = 120;

    static const ViewConeVariant kVariant;

    // The `specialenemy` on the same object (a ViewConeClient).
    sl::Ref<sl::Component> specialenemy;

    void update() override { Watch(); }

protected:
    const ViewConeVariant& variant() const override { return kVariant; }
    int colliderCount() const override { return collidercount; }
    sl::Ref<sl::Component>& servedEnemy() override { return specialenemy; }
    const sl::Ref<sl::Component>& servedEnemy() const override { return specialenemy; }
};

}  // namespace game
