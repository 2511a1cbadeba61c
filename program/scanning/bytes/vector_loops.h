// The kernels' vector loops, each written once over a vector type (see
// vector_types.h) and gathered into a kernel's table by loops_of<V>.
// Included by the file that builds each kernel's table, and nowhere else.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "scanning/bytes/kernel_loops.h"
#include "scanning/bytes/vector_types.h"

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

template <typename V>
std::size_t count_line_feeds_in(const char* p, std::size_t n, std::int64_t& count)
{
    const auto lf = V::splat('\n');
    std::size_t i = 0;
    while (i + V::bytes <= n) {
        // Up to 255 blocks per byte-wide tally, then summed.
        auto tally = V::zero();
        const std::size_t blocks = std::min<std::size_t>((n - i) / V::bytes, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += V::bytes) tally = V::count(tally, V::eq(V::load(p + i), lf));
        count += V::sum_bytes(tally);
    }
    return i;
}

template <typename V>
std::size_t find_either_in(const char* p, std::size_t n, unsigned char a, unsigned char b)
{
    const auto va = V::splat(a), vb = V::splat(b);
    const auto either = [&](auto v) { return V::or_(V::eq(v, va), V::eq(v, vb)); };
    std::size_t i = 0;
    // Two vectors a round, one look at both.
    for (; i + 2 * V::bytes <= n; i += 2 * V::bytes) {
        const auto first = either(V::load(p + i)), second = either(V::load(p + i + V::bytes));
        if (!V::any(V::or_(first, second))) continue;
        if (const auto mask = V::mask(first); mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
        return i + V::bytes + static_cast<std::size_t>(std::countr_zero(V::mask(second)));
    }
    return i;
}

template <typename V>
std::size_t skip_to_pair_in(const char* p, std::size_t n, const BytePair& pair)
{
    const std::size_t reach = std::max(pair.r1, pair.r2) + V::bytes;
    const auto a = V::splat(pair.c1), A = V::splat(pair.C1);
    const auto b = V::splat(pair.c2), B = V::splat(pair.C2);
    std::size_t i = 0;
    for (; i + reach <= n; i += V::bytes) {
        const auto x = V::load(p + i + pair.r1);
        const auto y = V::load(p + i + pair.r2);
        const auto both = V::and_(V::or_(V::eq(x, a), V::eq(x, A)), V::or_(V::eq(y, b), V::eq(y, B)));
        if (const auto mask = V::mask(both); mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
    return i;
}

// How many distinct bytes a block loop watches for.
enum class Watching { none, one, two };

// Rounds of four blocks of ASCII from i: counts their LFs, notes their CRs
// as `Check` says, and notes where `watch`'s bytes stand (a tally group, up
// to 8 KiB, at a time), offering the end of each group as a line feed mark.
// Stops at a round with a byte that is not ASCII, or where too little is
// left; returns where it stopped. `V` is the vector type (vector_types.h).
template <typename V, CrCheck Check, Watching Watch>
std::size_t ascii_blocks(const unsigned char* p, std::size_t n, std::size_t i, CheckedBytes& checked,
                         WatchedBytes watch)
{
    constexpr int vectors = 4;  // blocks a round: one look at the high bits of all four
    constexpr std::size_t width = vectors * V::bytes;
    // When pairing, each round also looks at the byte after its own.
    constexpr std::size_t reach = Check == CrCheck::pairing ? width + 1 : width;
    // A round adds at most `vectors` to each byte of the tally, which is
    // summed before it can overflow, and a group spans no more than 8 KiB.
    constexpr int rounds_per_tally = std::min<int>(255 / vectors, 8192 / width);
    const auto lf = V::splat('\n');
    const auto cr = V::splat('\r');
    const auto watch_a = V::splat(watch.a), watch_b = V::splat(watch.b);
    // Notes the watched bytes of a vector.
    const auto see_watched = [&](auto seen, auto v) {
        seen = V::see(seen, v, watch_a);
        if constexpr (Watch == Watching::two) seen = V::see(seen, v, watch_b);
        return seen;
    };
    for (bool more = true; more && i + reach <= n;) {
        const std::size_t group = i;
        auto tally = V::zero();
        auto crs = V::seen_none(), lone = V::seen_none();  // CRs; CRs without an LF after them
        auto seen = V::seen_none();                        // watched bytes
        for (int round = 0; round < rounds_per_tally && i + reach <= n; ++round, i += width) {
            const auto a = V::load(p + i);
            const auto b = V::load(p + i + V::bytes);
            const auto c = V::load(p + i + 2 * V::bytes);
            const auto d = V::load(p + i + 3 * V::bytes);
            if (V::any_high(V::or_(V::or_(a, b), V::or_(c, d)))) {
                more = false;
                break;
            }
            tally = V::count(V::count(tally, V::eq(a, lf)), V::eq(b, lf));
            tally = V::count(V::count(tally, V::eq(c, lf)), V::eq(d, lf));
            if constexpr (Watch != Watching::none)
                seen = see_watched(see_watched(see_watched(see_watched(seen, a), b), c), d);
            crs = V::see(V::see(V::see(V::see(crs, a, cr), b, cr), c, cr), d, cr);
            if constexpr (Check == CrCheck::pairing) {
                // A CR is lone unless an LF stands in the next byte.
                const auto see_lone = [&](auto seen_lone, auto v, std::size_t at) {
                    return V::see_unless(seen_lone, v, cr, V::eq(V::load(p + i + at + 1), lf));
                };
                lone =
                    see_lone(see_lone(see_lone(see_lone(lone, a, 0), b, V::bytes), c, 2 * V::bytes), d, 3 * V::bytes);
            }
        }
        checked.carriage_returns |= V::any_seen(crs);
        checked.lone_carriage_return |= V::any_seen(lone);
        checked.line_feeds += V::sum_bytes(tally);
        if (Watch != Watching::none && V::any_seen(seen)) checked.watched(group, i);
        checked.mark(i);
    }
    return i;
}

// A block is stored whole; each deleted byte is then closed up by storing
// the block's worth of bytes after it one place further left (the output runs
// ahead of what is kept, and the next block overwrites the excess). Stops two
// blocks before the end, so that every load stays inside the input.
template <typename V>
void keep_blocks_in(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t& i_ref, std::size_t& j_ref,
                    const DropSet& drop)
{
    std::size_t i = i_ref, j = j_ref;  // locals: stores through `out` may alias anything
    // A byte b lies in a range when b > first - 1 and not b > last (all ASCII here, so signed compares serve).
    typename V::Vec after_first[DropSet::max_ranges], past_last[DropSet::max_ranges];
    const auto ranges = drop.ascii_ranges();
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        after_first[r] = V::splat(static_cast<unsigned char>(ranges[r].first - 1));
        past_last[r] = V::splat(ranges[r].last);
    }
    const auto cr = V::splat('\r');
    while (i + 2 * V::bytes <= n) {
        const auto v = V::load(in + i);
        if (V::any_high(v)) break;  // not ASCII
        auto dropped = V::none();
        for (std::size_t r = 0; r < ranges.size(); ++r)
            dropped = V::or_(dropped, V::andnot(V::gt(v, past_last[r]), V::gt(v, after_first[r])));
        // The CR of a CR LF is deleted like punctuation; a lone CR is left to the caller.
        const auto crs = V::mask(V::eq(v, cr));
        bool lone_cr = false;
        for (auto rest = crs; rest != 0; rest &= rest - 1)
            lone_cr |= in[i + static_cast<std::size_t>(std::countr_zero(rest)) + 1] != '\n';
        if (lone_cr) break;
        auto mask = V::mask(dropped) | crs;
        V::store(out + j, v);
        std::size_t closed = 0;
        for (; mask != 0; mask &= mask - 1, ++closed) {
            const auto at = static_cast<std::size_t>(std::countr_zero(mask));
            V::store(out + j + at - closed, V::load(in + i + at + 1));
        }
        i += V::bytes;
        j += V::bytes - closed;
    }
    i_ref = i;
    j_ref = j;
}

// ascii_blocks for the CR check and the bytes watched.
template <typename V>
std::size_t ascii_blocks_in(const unsigned char* p, std::size_t n, std::size_t i, CheckedBytes& checked, CrCheck check,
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

// Every loop of the kernel whose vector type is V.
template <typename V>
constexpr KernelLoops loops_of()
{
    return {.block_bytes = V::bytes,
            .count_line_feeds = count_line_feeds_in<V>,
            .find_either = find_either_in<V>,
            .skip_to_pair = skip_to_pair_in<V>,
            .ascii_blocks = ascii_blocks_in<V>,
            .keep_blocks = keep_blocks_in<V>};
}

}  // namespace
}  // namespace program
