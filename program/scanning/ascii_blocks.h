// The vector loop over whole blocks of ASCII, written once for any vector
// width; utf8_check.cpp instantiates it for SSE2, utf8_check_avx2.cpp (built
// for AVX2) for AVX2. Internal to those two files.
#pragma once

#include <cstddef>
#include <optional>

#include "scanning/utf8_check.h"

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

// How many distinct bytes a block loop watches for.
enum class Watching { none, one, two };

// Whole blocks of four vectors of ASCII from i: counts their LFs, notes
// their CRs as `Check` says, and notes where `watch`'s bytes stand (a tally
// group, up to 8 KiB, at a time), offering the end of each group as a line
// feed mark. Stops at a block with a byte that is not ASCII, or where too
// little is left; returns where it stopped. `V` gives the vector type and
// its operations (load, splat, eq, sub, or_, andnot, zero, any_high,
// sum_bytes) and its width in `bytes`.
template <typename V, CrCheck Check, Watching Watch>
std::size_t ascii_blocks(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked, WatchedBytes watch)
{
    constexpr int vectors = 4;  // a round: one look at the high bits of all four
    constexpr std::size_t width = vectors * V::bytes;
    // When pairing, each round also looks at the byte after its own.
    constexpr std::size_t reach = Check == CrCheck::pairing ? width + 1 : width;
    // A round adds at most `vectors` to each byte of the tally, which is summed before it can overflow.
    constexpr int rounds_per_tally = 255 / vectors;
    const auto lf = V::splat('\n');
    const auto cr = V::splat('\r');
    const auto watch_a = V::splat(static_cast<char>(watch.a)), watch_b = V::splat(static_cast<char>(watch.b));
    // The watched bytes of a vector.
    const auto watched = [&](auto v) {
        if constexpr (Watch == Watching::two) return V::or_(V::eq(v, watch_a), V::eq(v, watch_b));
        return V::eq(v, watch_a);
    };
    for (bool more = true; more && i + reach <= n;) {
        const std::size_t group = i;
        auto tally = V::zero();
        auto crs = V::zero(), lone = V::zero();  // CRs; CRs without an LF after them
        auto seen = V::zero();                   // watched bytes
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
            if constexpr (Watch != Watching::none)
                seen = V::or_(seen, V::or_(V::or_(watched(a), watched(b)), V::or_(watched(c), watched(d))));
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
        if (Watch != Watching::none && V::any_high(seen)) checked.watched(group, i);
        checked.mark(i);
    }
    return i;
}

// ascii_blocks for the CR check and the bytes watched.
template <typename V>
std::size_t ascii_blocks_for(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked, CrCheck check,
                             const std::optional<WatchedBytes>& watch)
{
    const auto with = [&]<CrCheck Check>() {
        if (!watch) return ascii_blocks<V, Check, Watching::none>(p, n, i, checked, {});
        if (watch->a == watch->b) return ascii_blocks<V, Check, Watching::one>(p, n, i, checked, *watch);
        return ascii_blocks<V, Check, Watching::two>(p, n, i, checked, *watch);
    };
    return check == CrCheck::pairing ? with.template operator()<CrCheck::pairing>()
                                     : with.template operator()<CrCheck::any>();
}

}  // namespace
}  // namespace program
