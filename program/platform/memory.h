// Large blocks of memory taken straight from the system, for append-only
// stores that may grow to gigabytes; pages are touched only when written.
#pragma once

#include <cstddef>

#include "core/memory_block.h"

namespace program::platform {

// One block of at least `bytes`, given back to the system when it goes. On
// Linux it is aligned for huge pages and asks for them, which halves the
// cost of first touching a large store. A BlockSource. Throws std::bad_alloc.
MemoryBlock large_block(std::size_t bytes);

}  // namespace program::platform
