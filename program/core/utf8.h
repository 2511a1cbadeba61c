// UTF-8 as the whole system reads it: strict sequences only. Std only.
#pragma once

#include <cstddef>

namespace program {

// The length of the strict UTF-8 sequence at p, whose lead byte is 0x80 or
// more (no overlong forms, no surrogates, nothing past U+10FFFF); 0 when the
// bytes there are not one.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t avail);

}  // namespace program
