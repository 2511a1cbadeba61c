// The AVX2 kernel of the UTF-8 check, in a file of its own because only that
// file is built for AVX2. Internal to the check.
#pragma once

#include <cstddef>

#include "scanning/utf8_check.h"

#ifdef TILVO_HAVE_AVX2_KERNEL

namespace program {

// ascii_blocks with AVX2. Call only where the processor has AVX2.
std::size_t ascii_blocks_avx2(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked, CrCheck check,
                              const std::optional<WatchedBytes>& watch);

}  // namespace program
#endif
