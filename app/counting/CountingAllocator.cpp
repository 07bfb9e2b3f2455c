// Global operator new / delete that count each thread's allocations into
// sl::allocations (see platform/core/AllocationCount.h). Linked into the game
// executable and the benchmarks, not into the unit tests, so sanitiser builds
// of the tests keep the library's own operators. Bullet, Detour and Recast
// allocate through malloc behind their own hooks: those count here too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include "platform/core/AllocationCount.h"

// GCC pairs these replacements with the library's inlined operators and warns
// of a mismatch that is not there (both sides use malloc / free).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
void* counted(std::size_t n) {
    ++sl::allocations::count;
    sl::allocations::bytes += n;
    return std::malloc(n ? n : 1);
}
void* countedHinted(std::size_t n, dtAllocHint) { return counted(n); }
void* countedRecast(std::size_t n, rcAllocHint) { return counted(n); }
void release(void* p) { std::free(p); }

// The physics library makes and frees small blocks all through play (the
// arrays of a pair's collision algorithm, contact manifolds): freed ones are
// kept by size class and handed out again, so steady play stops asking the
// heap for them. Each block carries a header naming its class; blocks the
// library made before this was installed came from plain malloc and lack the
// mark, so they go back to free().
struct PhysicsBlock {
    std::uint32_t mark;
    std::uint32_t sizeClass;  // 0: too large for the lists
    std::uint64_t pad;        // keeps the block after the header 16-byte aligned, as malloc's
};
constexpr std::uint32_t kPhysicsMark = 0x5b10c4edu;
constexpr std::size_t kPhysicsGrain = 64, kPhysicsClasses = 64;  // up to 4 KiB
thread_local PhysicsBlock* physicsFree[kPhysicsClasses] = {};

void* countedPhysics(std::size_t n) {
    const std::size_t c = (n + sizeof(PhysicsBlock) + kPhysicsGrain - 1) / kPhysicsGrain;
    PhysicsBlock* b = nullptr;
    if (c >= 1 && c <= kPhysicsClasses && physicsFree[c - 1]) {
        b = physicsFree[c - 1];
        physicsFree[c - 1] = *reinterpret_cast<PhysicsBlock**>(b + 1);
    } else {
        const bool pooled = c >= 1 && c <= kPhysicsClasses;
        b = static_cast<PhysicsBlock*>(counted(pooled ? c * kPhysicsGrain : n + sizeof(PhysicsBlock)));
        if (!b) return nullptr;
        b->sizeClass = pooled ? std::uint32_t(c) : 0u;
    }
    b->mark = kPhysicsMark;
    return b + 1;
}

void releasePhysics(void* p) {
    if (!p) return;
    PhysicsBlock* b = static_cast<PhysicsBlock*>(p) - 1;
    if (b->mark != kPhysicsMark) {
        std::free(p);  // made before the hook was installed
        return;
    }
    if (b->sizeClass == 0) {
        b->mark = 0;
        std::free(b);
        return;
    }
    *reinterpret_cast<PhysicsBlock**>(b + 1) = physicsFree[b->sizeClass - 1];
    physicsFree[b->sizeClass - 1] = b;
}

// The libraries' blocks made before this runs came from malloc too, so freeing
// them here is sound.
const bool kInstalled = [] {
    btAlignedAllocSetCustom(countedPhysics, releasePhysics);
    dtAllocSetCustom(countedHinted, release);
    rcAllocSetCustom(countedRecast, release);
    sl::allocations::installed = true;
    return true;
}();

void* countedAligned(std::size_t n, std::align_val_t align) {
    ++sl::allocations::count;
    sl::allocations::bytes += n;
    const std::size_t a = std::max(sizeof(void*), std::size_t(align));
    void* p = nullptr;
    return posix_memalign(&p, a, n ? n : 1) == 0 ? p : nullptr;
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = countedAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = countedAligned(n, a)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
