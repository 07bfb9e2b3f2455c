/*
 * Times frames into a fixed ring and summarises the ones still kept. A frame runs from
 * beginFrame() to endFrame(), with beginDraw() and endDraw() pairs in between whose times add up.
 * count_ grows without wrapping, and count_ modulo the ring size is the next slot to write, so
 * readers step back from count_ - 1 to reach the newest samples.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/AllocationCount.h"

namespace sl::app {

namespace {
double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

// At least one slot exists because slots are found modulo the ring size. scratch_ gets the same
// capacity, so median() can fill it without allocating.
FrameStats::FrameStats(size_t capacity) : ring_(std::max<size_t>(capacity, 1)) { scratch_.reserve(ring_.size()); }

void FrameStats::beginFrame() {
    current_ = {};
    drew_ = false;
    allocStart_ = allocations::count;
    excluded_ = 0;
    // The clock is read last, which keeps the resets above out of the frame's time.
    frameStart_ = Clock::now();
}

void FrameStats::beginDraw() { drawStart_ = Clock::now(); }

void FrameStats::endDraw() {
    current_.drawMs += msBetween(drawStart_, Clock::now());
    drew_ = true;
}

void FrameStats::endFrame(long drawCalls) {
    current_.frameMs = msBetween(frameStart_, Clock::now());
    // Simulation is not timed itself: it is whatever part of the frame was not spent drawing.
    current_.simMs = current_.frameMs - current_.drawMs;
    // A frame that drew nothing stores 0, whatever count was passed in.
    current_.drawCalls = drew_ ? drawCalls : 0;
    current_.allocations = allocations::count - allocStart_ - excluded_;
    // With 4 slots, the sixth frame has count_ = 5 and overwrites slot 1.
    ring_[count_ % ring_.size()] = current_;
    ++count_;
}

const FrameSample& FrameStats::last() const {
    static const FrameSample none;
    return count_ ? ring_[(count_ - 1) % ring_.size()] : none;
}

double FrameStats::median(double FrameSample::*field, size_t frames) const {
    // Both 0 and a number larger than what is kept mean all kept frames.
    const size_t n = frames && frames < size() ? frames : size();
    if (!n) return 0;
    scratch_.clear();
    for (size_t i = 0; i < n; ++i) scratch_.push_back(ring_[(count_ - 1 - i) % ring_.size()].*field);
    // For an even count this is the upper of the two middle values: for 1, 2, 3, 4 the index is 2
    // and the result 3.
    auto mid = scratch_.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(scratch_.begin(), mid, scratch_.end());
    return *mid;
}

double FrameStats::maximum(double FrameSample::*field, size_t frames) const {
    const size_t n = frames && frames < size() ? frames : size();
    double m = 0;
    for (size_t i = 0; i < n; ++i) m = std::max(m, ring_[(count_ - 1 - i) % ring_.size()].*field);
    return m;
}

std::uint64_t FrameStats::maxAllocations() const {
    std::uint64_t m = 0;
    for (size_t i = 0; i < size(); ++i) m = std::max(m, ring_[i].allocations);
    return m;
}

size_t FrameStats::framesWithAllocations() const {
    size_t n = 0;
    for (size_t i = 0; i < size(); ++i) n += ring_[i].allocations ? 1 : 0;
    return n;
}

std::string FrameStats::report() const {
    long calls = 0;
    for (size_t i = 0; i < size(); ++i) calls = std::max(calls, ring_[i].drawCalls);
    // The three slowest frames (scene loads and level switches show up here).
    size_t slow[3] = {size_t(-1), size_t(-1), size_t(-1)};
    for (size_t i = 0; i < size(); ++i) {
        for (size_t k = 0; k < 3; ++k) {
            if (slow[k] == size_t(-1) || ring_[i].frameMs > ring_[slow[k]].frameMs) {
                // Makes room in the descending list: with 30, 20 and 10 ms held, a 25 ms frame
                // enters at k = 1, moves 20 to third and drops 10.
                for (size_t m = 2; m > k; --m) slow[m] = slow[m - 1];
                slow[k] = i;
                break;
            }
        }
    }
    const size_t first = count_ - size();  // frame number of the oldest kept sample
    std::string slowest = "slowest frames:";
    for (size_t k : slow)
        if (k != size_t(-1)) {
            // Turns a slot into its age order, 0 being the oldest. After 6 frames in 4 slots the
            // oldest is in slot 2, so slot 1 gives (1 + 4 - 2) % 4 = 3; with first = 2 it prints
            // as #6, the newest frame.
            const size_t at = count_ <= ring_.size() ? k : (k + ring_.size() - count_ % ring_.size()) % ring_.size();
            char one[64];
            std::snprintf(one, sizeof one, " #%zu %.2f ms", first + at + 1, ring_[k].frameMs);
            slowest += one;
        }
    char text[512];
    std::snprintf(text, sizeof text,
                  "frames %zu\n"
                  "frame ms: median %.3f max %.3f\n"
                  "simulation ms: median %.3f max %.3f\n"
                  "draw ms: median %.3f max %.3f\n"
                  "draw calls: last %ld max %ld\n"
                  "allocations per frame: last %llu max %llu, frames allocating %zu of %zu%s\n",
                  size(), median(&FrameSample::frameMs), maximum(&FrameSample::frameMs), median(&FrameSample::simMs),
                  maximum(&FrameSample::simMs), median(&FrameSample::drawMs), maximum(&FrameSample::drawMs),
                  last().drawCalls, calls, (unsigned long long)last().allocations,
                  (unsigned long long)maxAllocations(), framesWithAllocations(), size(),
                  allocations::installed ? "" : " (not counted in this build)");
    return text + slowest + "\n";
}

}  // namespace sl::app
