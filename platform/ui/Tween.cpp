/*
 * Advances position tweens owned by a per-scene runner. moveLocal() hands a new tween to the
 * runner, which steps it after each frame's ticks and deletes it once finished. A step uses up the
 * delay, records the start position, then writes the eased position or, at the end, the exact
 * target.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/EngineServices.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

namespace sl {

namespace {
class TweenRunner : public SceneService {
public:
    std::vector<std::unique_ptr<Tween>> tweens;

    void afterFrameTicks(float dt) override {
        // Tweens started by an advancing tween's side effects wait for the next frame.
        const size_t n = tweens.size();
        // Skipping tweens made this frame also keeps them out of the erase below, so the reference
        // from moveLocal() survives the frame. Indexing stays valid if the vector grows meanwhile.
        for (size_t i = 0; i < n; ++i)
            if (tweens[i]->createdFrame != Time::frameCount()) tweens[i]->advance(dt);
        std::erase_if(tweens, [](const std::unique_ptr<Tween>& t) { return t->finished(); });
    }
};

}  // namespace

std::unique_ptr<SceneService> makeTweenRunner(Scene&) { return std::make_unique<TweenRunner>(); }

float easeValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two mirrored halves that meet at 0.5: t 0.25 gives 0.125 and t 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

Tween& Tween::moveLocal(Transform& transform, Vec3 target, float durationSeconds) {
    auto tween = std::make_unique<Tween>(transform, target, durationSeconds);
    tween->createdFrame = Time::frameCount();
    Tween& ref = *tween;
    if (auto* runner = transform.gameObject().scene().service<TweenRunner>()) {
        runner->tweens.push_back(std::move(tween));
    } else {
        // Only a scene made before the runner was registered lacks one; the tween does nothing.
        static std::unique_ptr<Tween> idle;
        idle = std::move(tween);
        idle->finished_ = true;
    }
    return ref;
}

bool Tween::isTweening(const Transform& transform) {
    auto* runner = transform.gameObject().scene().service<TweenRunner>();
    if (!runner) return false;
    return std::any_of(runner->tweens.begin(), runner->tweens.end(), [&transform](const std::unique_ptr<Tween>& t) {
        // Finished tweens stay in the list until the runner's next sweep, so they are filtered out
        // here.
        return !t->finished() && t->target() == &transform;
    });
}

Tween::Tween(Transform& transform, Vec3 target, float durationSeconds)
    : transform_(transform), to_(target), duration_(std::max(0.0f, durationSeconds)) {}

bool Tween::advance(float dt) {
    if (finished_) return true;
    Transform* t = transform_.get();
    // The object is gone, so the tween ends without writing a position.
    if (!t) return finished_ = true;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return false;
        // Time beyond the delay goes into the movement: 0.1 s left and a step of 0.25 s move it by
        // 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!begun_) {
        from_ = t->localPosition();
        begun_ = true;
    }
    elapsed_ += dt;
    // Testing the duration first also keeps a zero duration away from the division below.
    if (duration_ <= 0 || elapsed_ >= duration_) {
        t->setLocalPosition(to_);
        return finished_ = true;
    }
    t->setLocalPosition(math::lerp(from_, to_, easeValue(ease_, elapsed_ / duration_)));
    return false;
}

}  // namespace sl
