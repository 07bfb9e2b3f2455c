// The hero's bomb throw: every frame the launch velocity of a ballistic arc
// from `startpoint` to a landing point on the enemy the hero aims at, a
// preview line of that arc, and on the throw key (Space, or the bomb button of
// the game canvas through requestThrow) a 0.4 s throw after which a bomb of the
// hero's second pool leaves with exactly that velocity.
//
// Sits two levels below the hero: the parent of its parent carries `movement`,
// and every access to the hero goes through that grandparent. The arc uses the
// physics settings' gravity (units/s²); times are in seconds of game time.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace sl {
class LineRenderer;
}

namespace game {

class movement;

class curve : public sl::Component {
    SL_COMPONENT(curve)
public:
    sl::Ref<sl::Transform> startpoint;
    sl::Ref<sl::GameObject> shootpoint;
    sl::Ref<sl::LineRenderer> lineVisual;
    int lineSegment = 2;
    float flightTime = 1;
    bool debugPath = false;  // throw pending: set by the throw, cleared at the launch
    sl::Vec3 bombfixedposwithlookenemy{0};
    sl::Vec3 playerfixedposwithlookenemy{0};

    // Kept for the authored data; the arc does not read them.
    sl::Ref<sl::GameObject> projectile, cursor, ball, target;
    int layer = 0;
    float h = 7;
    float gravity = -18;

    void start() override;
    void update() override;

    sl::Vec3 CalculateVelocty(const sl::Vec3& target, const sl::Vec3& origin, float time) const;
    sl::Vec3 CalculatePosInTime(const sl::Vec3& vo, float time) const;
    void Visualize(const sl::Vec3& vo, const sl::Vec3& finalPos);
    sl::Routine waits();
    static sl::Quat ObjStartPoint(float angle);

    // The bomb button: counts as the throw key going down in this frame. The
    // interface runs before the frame ticks, so a tap and a key press in the
    // same frame are read at the same point of the tick.
    void requestThrow() { throwRequested_ = true; }

private:
    movement* hero() const;
    void placeLandingPoint(const movement& hero);

    bool throwRequested_ = false;
};

}  // namespace game
