// The frame figures' allocation count: what the frame made, less what
// measuring it made.
#include <gtest/gtest.h>

#include "app/FrameStats.h"
#include "platform/core/AllocationCount.h"

namespace sl::app {
namespace {

TEST(FrameStats, CountsAFramesAllocationsLessTheOnesLeftOut) {
    const std::uint64_t start = allocations::count;  // this build counts nothing itself
    FrameStats stats(8);
    stats.beginFrame();
    allocations::count += 5;
    stats.excludeAllocations(2);  // the overlay's own text
    stats.endFrame(0);
    EXPECT_EQ(stats.last().allocations, 3u);
    stats.beginFrame();
    stats.endFrame(0);
    EXPECT_EQ(stats.last().allocations, 0u) << "what was left out belongs to its own frame";
    EXPECT_EQ(stats.maxAllocations(), 3u);
    EXPECT_EQ(stats.framesWithAllocations(), 1u);
    allocations::count = start;
}

}  // namespace
}  // namespace sl::app
