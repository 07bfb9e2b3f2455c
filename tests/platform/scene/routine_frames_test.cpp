// Routine frames come back from the pool: a block freed is handed out again
// for a request of its size class, and sizes beyond the classes still work.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/scene/RoutineFrames.h"

namespace sl {
namespace {

TEST(RoutineFrames, AFreedBlockIsHandedOutAgainForItsSizeClass) {
    void* a = routine_frames::allocate(200);
    std::memset(a, 1, 200);
    routine_frames::release(a, 200);
    void* b = routine_frames::allocate(230);  // the same class of 64-byte steps (193 to 256)
    EXPECT_EQ(a, b);
    void* c = routine_frames::allocate(200);  // the list is empty again: a new block
    EXPECT_NE(b, c);
    routine_frames::release(b, 230);
    routine_frames::release(c, 200);
}

TEST(RoutineFrames, LargeAndEmptyRequestsStillGetUsableMemory) {
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(5000)}) {
        void* p = routine_frames::allocate(size);
        ASSERT_NE(p, nullptr) << size;
        std::memset(p, 2, size);
        routine_frames::release(p, size);
    }
}

}  // namespace
}  // namespace sl
