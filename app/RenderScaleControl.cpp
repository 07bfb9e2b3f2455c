/*
 * Keeps the last frames' interval and work times in two ring buffers and turns them into a scale.
 * Medians over a full window decide a lowering, an unbroken run of fitting frames decides a raise.
 * Both go through change(), which empties the window and the run.
 */
#include "app/RenderScaleControl.h"

#include <algorithm>
#include <cmath>

namespace sl::app {

namespace {
// Works on a copy, since nth_element reorders its input and the ring must keep its order. An even
// count takes the upper middle: of 20 values, the eleventh smallest.
float rscMedian(const std::array<float, RenderScaleControl::kMaxWindow>& values, size_t count) {
    std::array<float, RenderScaleControl::kMaxWindow> sorted = values;
    auto mid = sorted.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(sorted.begin(), mid, sorted.begin() + std::ptrdiff_t(count));
    return *mid;
}
}  // namespace

RenderScaleControl::RenderScaleControl(RenderScaleSettings settings, float start)
    : s_(settings), scale_(std::clamp(start, settings.minScale, settings.maxScale)), hold_(settings.hold) {
    s_.window = std::clamp<size_t>(s_.window, 1, kMaxWindow);
}

void RenderScaleControl::change(float to) {
    // Whole steps from the top, so sums of steps do not drift off the grid.
    const float steps = std::round((s_.maxScale - to) / s_.step);
    scale_ = std::clamp(s_.maxScale - steps * s_.step, s_.minScale, s_.maxScale);
    count_ = next_ = 0;
    fitting_ = 0;
}

float RenderScaleControl::update(float intervalMs, float busyMs) {
    interval_[next_] = intervalMs;
    busy_[next_] = busyMs;
    next_ = (next_ + 1) % s_.window;
    count_ = std::min(count_ + 1, s_.window);
    if (sinceRaise_ >= 0) ++sinceRaise_;

    const bool fits = intervalMs <= s_.budgetMs * s_.slackShare && busyMs < s_.budgetMs * s_.raiseBusyShare;
    fitting_ = fits ? fitting_ + 1 : 0;

    if (count_ == s_.window) {
        const float interval = rscMedian(interval_, count_), busy = rscMedian(busy_, count_);
        const bool overran = interval >= s_.budgetMs * s_.overrunShare || busy > s_.budgetMs * s_.busyShare;
        if (overran && scale_ > s_.minScale) {
            const bool far = interval >= s_.budgetMs * 1.5f;
            // With a window of 20, a raise undone within 60 frames takes the hold from 60 to 120,
            // then 240, up to 960. Nothing here shortens it again.
            if (sinceRaise_ >= 0 && sinceRaise_ <= long(s_.window) * 3) hold_ = std::min(hold_ * 2, s_.maxHold);
            sinceRaise_ = -1;
            change(scale_ - s_.step * (far ? 2.0f : 1.0f));
            return scale_;
        }
    }
    if (fitting_ >= hold_ && scale_ < s_.maxScale) {
        change(scale_ + s_.step);
        sinceRaise_ = 0;
    }
    return scale_;
}

}  // namespace sl::app
