// The vector loop over whole blocks of ASCII, written once for any vector
// width; utf8_check.cpp instantiates it for SSE2, utf8_check_avx2.cpp (built
// for AVX2) for AVX2. Internal to those two files.
#pragma once

#include <cstddef>

#include "scanning/utf8_check.h"

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

// Whole blocks of two vectors of ASCII from i: counts their LFs and notes
// their CRs as `Check` says. Stops at a block with a byte that is not ASCII,
// or where too little is left; returns where it stopped. `V` gives the
// vector type and its operations (load, splat, eq, sub, or_, andnot, zero,
// any_high, sum_bytes) and its width in `bytes`.
template <typename V, CrCheck Check>
std::size_t ascii_blocks(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked)
{
    constexpr std::size_t width = 2 * V::bytes;  // bytes a round
    // When pairing, each round also looks at the byte after its own.
    constexpr std::size_t reach = Check == CrCheck::pairing ? width + 1 : width;
    const auto lf = V::splat('\n');
    const auto cr = V::splat('\r');
    for (bool more = true; more && i + reach <= n;) {
        // Up to 127 rounds (two counts a round) per byte-wide tally.
        auto tally = V::zero();
        auto crs = V::zero(), lone = V::zero();  // CRs; CRs without an LF after them
        for (int round = 0; round < 127 && i + reach <= n; ++round, i += width) {
            const auto a = V::load(p + i);
            const auto b = V::load(p + i + V::bytes);
            if (V::any_high(V::or_(a, b))) {
                more = false;
                break;
            }
            tally = V::sub(tally, V::eq(a, lf));
            tally = V::sub(tally, V::eq(b, lf));
            const auto a_cr = V::eq(a, cr), b_cr = V::eq(b, cr);
            crs = V::or_(crs, V::or_(a_cr, b_cr));
            if constexpr (Check == CrCheck::pairing) {
                const auto a_next = V::load(p + i + 1);
                const auto b_next = V::load(p + i + V::bytes + 1);
                lone = V::or_(lone, V::andnot(V::eq(a_next, lf), a_cr));
                lone = V::or_(lone, V::andnot(V::eq(b_next, lf), b_cr));
            }
        }
        checked.carriage_returns |= V::any_high(crs);
        checked.lone_carriage_return |= V::any_high(lone);
        checked.line_feeds += V::sum_bytes(tally);
    }
    return i;
}

}  // namespace
}  // namespace program
