// The strict UTF-8 sequence rules, by lead byte.
#include "core/utf8.h"

namespace program {

// The lead byte picks the length and the second byte's range, and later bytes are checked in
// order; p[0] is read before `avail` is consulted, so at least one byte must be there.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t avail)
{
    const unsigned char c = p[0];
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        // The bound comes first, so a sequence cut short gives 0 without reading past the end.
        return i < avail && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // ED A0 80 would decode to U+D800, the first surrogate.
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    // Stray continuation bytes, C0, C1, F5 and above end here, as does ASCII.
    return 0;
}

}  // namespace program
