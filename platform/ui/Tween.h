// Moves an object's local position to a target over a duration, after a delay.
//
// Doors slide with it: Tween::moveLocal(door, target, 1).setDelay(0.5f). A
// tween runs on game time (stops at time scale 0) and, once started, runs to
// its end even if started again: several tweens on one object all run, the
// latest written last each frame. The start position is taken when the delay
// ends, and the last step lands exactly on the target. Default easing is
// ease-out (quadratic). A tween ends early only when its object is
// destroyed. Each scene advances its tweens after the frame ticks, from the
// frame after the one that created them.
#pragma once

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace sl {

enum class Ease { Linear, OutQuad, InOutQuad, OutCubic };

// The eased fraction for a time fraction t in [0, 1].
float easeValue(Ease ease, float t);

class Tween {
public:
    // Starts a tween in the transform's scene; the reference stays valid until
    // the end of the current frame (for setDelay / setEase).
    static Tween& moveLocal(Transform& transform, Vec3 target, float durationSeconds);

    Tween(Transform& transform, Vec3 target, float durationSeconds);

    Tween& setDelay(float seconds) {
        delayLeft_ = std::max(0.0f, seconds);
        return *this;
    }
    Tween& setEase(Ease ease) {
        ease_ = ease;
        return *this;
    }

    // True while a tween started with moveLocal on this transform has not
    // finished (waiting for its delay counts as running).
    static bool isTweening(const Transform& transform);

    // Moves by `dt` seconds of game time; true once finished.
    bool advance(float dt);
    bool finished() const { return finished_; }
    const Transform* target() const { return transform_.get(); }

    long createdFrame = 0;

private:
    Ref<Transform> transform_;
    Vec3 from_{0}, to_;
    float duration_;
    float delayLeft_ = 0;
    float elapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool begun_ = false;
    bool finished_ = false;
};

}  // namespace sl
