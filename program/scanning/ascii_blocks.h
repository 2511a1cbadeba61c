// The vector loop over whole blocks of ASCII, written once for any vector
// width; utf8_check.cpp instantiates it for SSE2, utf8_check_avx2.cpp (built
// for AVX2) for AVX2. Internal to those two files.
#pragma once

#include <cstddef>

#include "scanning/utf8_check.h"

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

// Whole blocks of four vectors of ASCII from i: counts their LFs and notes
// their CRs as `Check` says. Stops at a block with a byte that is not ASCII,
// or where too little is left; returns where it stopped. `V` gives the
// vector type and its operations (load, splat, eq, sub, or_, andnot, zero,
// any_high, sum_bytes) and its width in `bytes`.
template <typename V, CrCheck Check>
std::size_t ascii_blocks(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked)
{
    constexpr int vectors = 4;  // a round: one look at the high bits of all four
    constexpr std::size_t width = vectors * V::bytes;
    // When pairing, each round also looks at the byte after its own.
    constexpr std::size_t reach = Check == CrCheck::pairing ? width + 1 : width;
    // A round adds at most `vectors` to each byte of the tally, which is summed before it can overflow.
    constexpr int rounds_per_tally = 255 / vectors;
    const auto lf = V::splat('\n');
    const auto cr = V::splat('\r');
    for (bool more = true; more && i + reach <= n;) {
        auto tally = V::zero();
        auto crs = V::zero(), lone = V::zero();  // CRs; CRs without an LF after them
        for (int round = 0; round < rounds_per_tally && i + reach <= n; ++round, i += width) {
            const auto a = V::load(p + i);
            const auto b = V::load(p + i + V::bytes);
            const auto c = V::load(p + i + 2 * V::bytes);
            const auto d = V::load(p + i + 3 * V::bytes);
            if (V::any_high(V::or_(V::or_(a, b), V::or_(c, d)))) {
                more = false;
                break;
            }
            tally = V::sub(V::sub(tally, V::eq(a, lf)), V::eq(b, lf));
            tally = V::sub(V::sub(tally, V::eq(c, lf)), V::eq(d, lf));
            const auto a_cr = V::eq(a, cr), b_cr = V::eq(b, cr), c_cr = V::eq(c, cr), d_cr = V::eq(d, cr);
            crs = V::or_(crs, V::or_(V::or_(a_cr, b_cr), V::or_(c_cr, d_cr)));
            if constexpr (Check == CrCheck::pairing) {
                const auto lone_in = [&](auto at_cr, std::size_t at) {
                    return V::andnot(V::eq(V::load(p + i + at + 1), lf), at_cr);
                };
                lone = V::or_(lone, V::or_(V::or_(lone_in(a_cr, 0), lone_in(b_cr, V::bytes)),
                                           V::or_(lone_in(c_cr, 2 * V::bytes), lone_in(d_cr, 3 * V::bytes))));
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
