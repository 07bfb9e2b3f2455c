/*
 * Recycles blocks through lists linked inside the free blocks; no block records its size, so
 * release needs the size given to allocate.
 */
#include "platform/scene/RoutineFrames.h"

#include <new>

namespace sl::routine_frames {

namespace {

constexpr std::size_t kGrain = 64;    // size classes are multiples of this
constexpr std::size_t kClasses = 32;  // up to 2 KiB

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[kClasses] = {};

// Rounds up: 64 gives 1, 65 gives 2; 0 gives 0, which has no list.
std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    if (FreeBlock* b = freeLists[c - 1]) {
        freeLists[c - 1] = b->next;
        return b;
    }
    // Full class size, since a larger request of the same class may reuse the block.
    return ::operator new(c * kGrain);
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    // Overwrites the block's first bytes, so its contents must be finished with.
    b->next = freeLists[c - 1];
    freeLists[c - 1] = b;
}

}  // namespace sl::routine_frames
