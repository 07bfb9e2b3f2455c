// Memory for routines: their coroutine frames and the scene's entries for
// them. Routines start and end by the dozen in play (a camera shake starts
// two a frame while it lasts), so freed blocks go to a free list per size
// class and are handed out again: once play has seen its busiest moment, a
// routine costs no heap allocation. Blocks are never given back to the
// system; the lists hold at most what the busiest moment needed.
//
// Main thread only, like routines themselves. Sizes above the largest class
// go to the heap as usual.
#pragma once

#include <cstddef>

namespace sl::routine_frames {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

}  // namespace sl::routine_frames
