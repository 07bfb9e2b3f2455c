// Per-frame figures of the running game: whole frame, simulation (the scene's
// frame without drawing), drawing, draw calls and heap allocations made on
// the main thread. The window shows the last frames on F3; headless runs with
// --stats print the summary at the end.
//
// Samples go into a ring allocated up front, so recording them never
// allocates during play. Times are milliseconds of wall-clock time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sl::app {

struct FrameSample {
    double frameMs = 0, simMs = 0, drawMs = 0;
    long drawCalls = 0;
    std::uint64_t allocations = 0;
};

class FrameStats {
public:
    explicit FrameStats(size_t capacity = 1 << 14);

    void beginFrame();
    void beginDraw();
    void endDraw();
    // Closes the frame begun last; `drawCalls` as the renderer counted them.
    void endFrame(long drawCalls);
    // Allocations of the current frame that belong to measuring it (the F3
    // overlay's own text) and are left out of its count.
    void excludeAllocations(std::uint64_t n) { excluded_ += n; }

    size_t size() const { return count_ < ring_.size() ? count_ : ring_.size(); }
    const FrameSample& last() const;
    // Median of one figure over the last `frames` frames (all kept ones when 0).
    double median(double FrameSample::*field, size_t frames = 0) const;
    double maximum(double FrameSample::*field, size_t frames = 0) const;
    // Allocation figures over the kept frames.
    std::uint64_t maxAllocations() const;
    size_t framesWithAllocations() const;
    // A few lines: frames, medians and maxima, draw calls, allocations.
    std::string report() const;

private:
    using Clock = std::chrono::steady_clock;
    std::vector<FrameSample> ring_;
    mutable std::vector<double> scratch_;
    size_t count_ = 0;
    FrameSample current_;
    Clock::time_point frameStart_, drawStart_;
    std::uint64_t allocStart_ = 0;
    std::uint64_t excluded_ = 0;
    bool drew_ = false;
};

}  // namespace sl::app
