// Chooses the render scale of the 3D view (GlRenderer::setRenderScale) from
// the frames' times, so that a device too slow to fill every pixel at the
// frame cap still holds it: a smaller view costs the rasteriser about the
// square of the scale, while the interface stays at full resolution.
//
// Fed once per frame by the interactive loops (window, browser). Pure logic:
// no clock, no GL.
//
// - Lowers by one step when the median of the last `window` frames overran:
//   the frame's interval above `overrunShare` of the budget beyond it, or the
//   frame's own work above `busyShare` of the budget. Two steps at once when
//   the interval is half the budget over.
// - Raises by one step when `hold` frames in a row fitted with margin: the
//   interval within the budget's slack and the work under `raiseBusyShare`.
//   A raise that is taken back within `window` × 3 frames doubles the hold
//   (up to `maxHold`), so a scale just too dear is retried ever more rarely
//   rather than swung around every second.
// - After every change the window starts over: the next decision sees only
//   frames drawn at the new scale.
#pragma once

#include <array>
#include <cstddef>

namespace sl::app {

struct RenderScaleSettings {
    float budgetMs = 25.0f;      // one frame at 40 fps
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float step = 0.05f;
    size_t window = 20;          // frames the median runs over (at most kMaxWindow)
    float overrunShare = 1.04f;  // an interval this share of the budget or more overran (under 38.5 fps)
    float slackShare = 1.03f;    // an interval up to this share fits (timer jitter)
    float busyShare = 0.9f;      // work above this share of the budget overruns whatever the interval
    float raiseBusyShare = 0.6f; // work below this share leaves margin for a larger view
    long hold = 60;              // frames that must fit before a raise (1.5 s)
    long maxHold = 960;          // 24 s
};

class RenderScaleControl {
public:
    static constexpr size_t kMaxWindow = 64;

    explicit RenderScaleControl(RenderScaleSettings settings = {}, float start = 1.0f);

    // One frame: `intervalMs` from its start to the next frame's start (with
    // any wait for the cap), `busyMs` the frame's own work (simulation, draw,
    // swap). Returns the scale for the next frame, a multiple of the step.
    float update(float intervalMs, float busyMs);

    float scale() const { return scale_; }
    long hold() const { return hold_; }

private:
    void change(float to);

    RenderScaleSettings s_;
    float scale_;
    std::array<float, kMaxWindow> interval_{}, busy_{};
    size_t count_ = 0, next_ = 0;
    long fitting_ = 0;           // frames in a row that fitted with margin
    long sinceRaise_ = -1;       // frames since the last raise; -1 when none is on trial
    long hold_;
};

}  // namespace sl::app
