// Global operator new / delete that count each thread's allocations into
// sl::allocations (see platform/core/AllocationCount.h). Linked into the game
// executable and the benchmarks, not into the unit tests, so sanitiser builds
// of the tests keep the library's own operators. Bullet, Detour and Recast
// allocate through malloc behind their own hooks: those count here too.
#include <algorithm>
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

// The libraries' blocks made before this runs came from malloc too, so freeing
// them here is sound.
const bool kInstalled = [] {
    btAlignedAllocSetCustom(counted, release);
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
