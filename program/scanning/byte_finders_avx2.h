// The byte finders' AVX2 loops, in a file of their own because only that file
// is built for AVX2. Internal to the byte finders; call only where the
// processor has AVX2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scanning/kernel.h"

#ifdef TILVO_HAVE_AVX2_KERNEL

namespace program {

// The LFs of p[0, n) that whole 32-byte blocks hold, counted; `done` is set
// to the bytes looked at (a multiple of 32).
std::int64_t count_line_feeds_avx2(const char* p, std::size_t n, std::size_t& done);

// The first of a or b in whole 32-byte blocks of p[0, n): its offset, or the
// bytes looked at (a multiple of 32) when none is there; `found` says which.
std::size_t find_either_avx2(const char* p, std::size_t n, unsigned char a, unsigned char b, bool& found);

// The literal's pair skip (see byte_finders.cpp) 32 starts at a time.
std::size_t skip_to_pair_avx2(const char* p, std::size_t n, std::size_t r1, unsigned char c1, unsigned char C1,
                              std::size_t r2, unsigned char c2, unsigned char C2);

}  // namespace program
#endif
