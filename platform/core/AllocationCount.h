// Heap allocations made by the current thread, for the frame statistics (the
// F3 overlay, --stats) and the benchmarks that require allocation-free frames.
//
// The counting operator new is linked only into the game executable and the
// benchmark programs; elsewhere `installed` stays false and the count 0.
#pragma once

#include <cstdint>

namespace sl::allocations {

inline thread_local std::uint64_t count = 0;  // operator new calls on this thread
inline thread_local std::uint64_t bytes = 0;  // bytes they asked for
inline bool installed = false;                // set when the counting operator new is linked in

}  // namespace sl::allocations
