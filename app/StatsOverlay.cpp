/*
 * Draws a box of timing figures on top of the game's own interface. The constructor keeps the
 * builder registered at that moment and installs one that runs the kept builder first, then draws
 * the box if shown and has its allocations excluded from the statistics. The destructor registers
 * the kept builder again. The FrameStats passed in must outlive the overlay, which holds only a
 * reference.
 */
#include "app/StatsOverlay.h"

#include <cstdio>

#include "platform/core/AllocationCount.h"
#include "platform/input/Input.h"
#include "platform/ui/Painter.h"

namespace sl::app {

namespace {
constexpr size_t kWindowFrames = 40;  // one second at the frame cap: steady enough to read
constexpr float kTextPixels = 22.0f;
}  // namespace

StatsOverlay::StatsOverlay(FrameStats& stats) : stats_(stats), game_(overlayBuilder()) {
    setOverlayBuilder([this](Scene& scene, DrawList2D& list) {
        if (game_) game_(scene, list);
        if (!shown_) return;
        const std::uint64_t before = allocations::count;
        draw(list);
        stats_.excludeAllocations(allocations::count - before);
    });
}

StatsOverlay::~StatsOverlay() { setOverlayBuilder(game_); }

void StatsOverlay::format(char* out, size_t size) const {
    const FrameSample& last = stats_.last();
    // Times are medians over the window; draw calls and allocations are the last frame's alone. A
    // median of 25 ms gives 40 fps, and the 1e-3 floor avoids dividing by zero before there are
    // timings.
    std::snprintf(out, size,
                  "frame %.2f ms (%.0f fps)\nsimulation %.2f ms\ndraw %.2f ms\ndraw calls %ld\nallocations %llu\nrender scale %.2f",
                  stats_.median(&FrameSample::frameMs, kWindowFrames),
                  1000.0 / std::max(stats_.median(&FrameSample::frameMs, kWindowFrames), 1e-3),
                  stats_.median(&FrameSample::simMs, kWindowFrames), stats_.median(&FrameSample::drawMs, kWindowFrames),
                  last.drawCalls, (unsigned long long)last.allocations, double(renderScale_));
}

void StatsOverlay::draw(DrawList2D& list) const {
    char text[256];
    format(text, sizeof text);
    ui::Painter painter(list);
    const float top = float(Screen::height());
    // Measured down from the screen's top edge, as y grows upward: at height 960 the box spans y
    // 784.8 to 952.
    const ui::Rect box{{8.0f, top - 8.0f - kTextPixels * 7.6f}, {8.0f + kTextPixels * 12.0f, top - 8.0f}};
    painter.fill(box, Color{0.0f, 0.0f, 0.0f, 0.6f});
    ui::TextDraw how;
    how.style.pixelSize = kTextPixels;
    how.alignment = {ui::HorizontalAlign::Left, ui::VerticalAlign::Top};
    how.wrap = false;
    how.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    const ui::Rect inner{{box.min.x + 8.0f, box.min.y + 4.0f}, {box.max.x - 8.0f, box.max.y - 4.0f}};
    painter.text(text, inner, how);
}

}  // namespace sl::app
