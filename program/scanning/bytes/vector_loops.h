// The kernels' vector loops, each written once over a vector type (see
// vector_types.h) and gathered into a kernel's table by loops_of<V>.
// Included by the file that builds each kernel's table, and nowhere else.
#pragma once

#include <algorithm>
#include <array>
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

// The UTF-8 check of vectors one after another, after Keiser and Lemire's
// "Validating UTF-8 In Less Than One Instruction Per Byte": three tables,
// each looked up by four bits of a byte or of the byte before it, name the
// errors that a pair of bytes can make (a lead byte without its
// continuation, a continuation without its lead, an overlong form, a
// surrogate, a code point past U+10FFFF), and the bytes two and three after
// a lead of three or four bytes must be continuations. An error anywhere
// stays in `error`; `incomplete` holds where the last vector ends inside a
// character. For vector types with byte shuffles (V::checks_utf8).
template <typename V>
class Utf8Blocks {
public:
    using Vec = typename V::Vec;

    // ASCII after the vectors checked: the character they ended inside is cut
    // short. (Any ASCII byte before a vector gives the lookups what a zero does.)
    void ascii()
    {
        error_ = V::or_(error_, incomplete_);
        incomplete_ = V::zero();
        last_ = V::zero();
    }
    // A round of four vectors: in line where the vector type has registers
    // to spare (V::many_registers), else out of line, so that the loop over
    // ASCII around it keeps its registers for its own work.
    void check_round(Vec a, Vec b, Vec c, Vec d)
    {
        if constexpr (V::many_registers)
            check_four(a, b, c, d);
        else
            check_four_out_of_line(a, b, c, d);
    }
    bool failed() const { return V::any_set(error_); }
    // The last vector checked ends inside a character.
    bool ends_inside() const { return V::any_set(incomplete_); }

private:
    void check(Vec v)
    {
        const Vec before1 = V::template back<1>(v, last_);
        const Vec pair_errors = V::by_high_nibble(before1, V::load(first_high)) &
                                V::by_low_nibble(before1, V::load(first_low)) &
                                V::by_high_nibble(v, V::load(second_high));
        // A byte two after a lead of three or more, or three after one of
        // four, must be a continuation: its high bit set here, and then the
        // pair's own "two continuations" bit must match.
        const Vec third = V::saturating_sub(V::template back<2>(v, last_), V::splat(0xe0 - 0x80));
        const Vec fourth = V::saturating_sub(V::template back<3>(v, last_), V::splat(0xf0 - 0x80));
        const Vec must_continue = (third | fourth) & V::splat(0x80);
        error_ = V::or_(error_, must_continue ^ pair_errors);
        last_ = v;
    }
    // Where the last vector checked ends inside a character: the check of
    // the next vector sees that by itself, the next ASCII or the end does not.
    void note_end() { incomplete_ = V::saturating_sub(last_, V::load(last_bytes_max)); }
    void check_four(Vec a, Vec b, Vec c, Vec d)
    {
        check(a);
        check(b);
        check(c);
        check(d);
        note_end();
    }
    [[gnu::noinline]] void check_four_out_of_line(Vec a, Vec b, Vec c, Vec d) { check_four(a, b, c, d); }

    static constexpr unsigned char too_short = 1 << 0;       // a lead (or ASCII) followed by a lead or ASCII
    static constexpr unsigned char too_long = 1 << 1;        // ASCII followed by a continuation
    static constexpr unsigned char overlong_3 = 1 << 2;      // E0 then 80 to 9F
    static constexpr unsigned char too_large = 1 << 3;       // F4 or above, then 90 to BF
    static constexpr unsigned char surrogate = 1 << 4;       // ED then A0 to BF
    static constexpr unsigned char overlong_2 = 1 << 5;      // C0 or C1
    static constexpr unsigned char too_large_1000 = 1 << 6;  // F5 or above, then 80 to 8F
    static constexpr unsigned char overlong_4 = 1 << 6;      // F0 then 80 to 8F (the same bit: F0 is not F5)
    static constexpr unsigned char two_conts = 1 << 7;       // a continuation followed by a continuation
    static constexpr unsigned char carry = too_short | too_long | two_conts;
    static constexpr unsigned char large = carry | too_large | too_large_1000;

    // Each table of 16 stands once in every 16-byte lane of a vector.
    template <std::size_t K>
    static constexpr std::array<unsigned char, V::bytes> lanes(const unsigned char (&table)[K])
    {
        std::array<unsigned char, V::bytes> all{};
        for (std::size_t i = 0; i < V::bytes; ++i) all[i] = table[i % 16];
        return all;
    }
    // clang-format off
    // By the high four bits of the first byte of a pair.
    static constexpr unsigned char first_high_table[16] = {
        too_long, too_long, too_long, too_long, too_long, too_long, too_long, too_long,  // ASCII
        two_conts, two_conts, two_conts, two_conts,                                      // a continuation
        too_short | overlong_2,                                                          // C0 to CF
        too_short,                                                                       // D0 to DF
        too_short | overlong_3 | surrogate,                                              // E0 to EF
        too_short | too_large | too_large_1000 | overlong_4};                            // F0 to FF
    // By its low four bits.
    static constexpr unsigned char first_low_table[16] = {
        carry | overlong_3 | overlong_2 | overlong_4,    // _0
        carry | overlong_2,                              // _1
        carry, carry,                                    // _2, _3
        carry | too_large,                               // _4
        large, large, large, large, large, large, large, large,  // _5 to _C
        large | surrogate,                               // _D
        large, large};                                   // _E, _F
    // By the high four bits of the second byte.
    static constexpr unsigned char second_high_table[16] = {
        too_short, too_short, too_short, too_short, too_short, too_short, too_short, too_short,  // ASCII
        too_long | overlong_2 | two_conts | overlong_3 | too_large_1000 | overlong_4,            // 80 to 8F
        too_long | overlong_2 | two_conts | overlong_3 | too_large,                              // 90 to 9F
        too_long | overlong_2 | two_conts | surrogate | too_large,                               // A0 to AF
        too_long | overlong_2 | two_conts | surrogate | too_large,                               // B0 to BF
        too_short, too_short, too_short, too_short};                                             // a lead
    // clang-format on
    // The largest byte that ends a character, in each of the last three places.
    static constexpr std::array<unsigned char, V::bytes> last_bytes_max_table = [] {
        std::array<unsigned char, V::bytes> m{};
        m.fill(0xff);
        m[V::bytes - 3] = 0xf0 - 1;
        m[V::bytes - 2] = 0xe0 - 1;
        m[V::bytes - 1] = 0xc0 - 1;
        return m;
    }();
    static constexpr auto first_high_lanes = lanes(first_high_table);
    static constexpr auto first_low_lanes = lanes(first_low_table);
    static constexpr auto second_high_lanes = lanes(second_high_table);
    static constexpr const unsigned char* first_high = first_high_lanes.data();
    static constexpr const unsigned char* first_low = first_low_lanes.data();
    static constexpr const unsigned char* second_high = second_high_lanes.data();
    static constexpr const unsigned char* last_bytes_max = last_bytes_max_table.data();

    Vec last_ = V::zero();
    Vec incomplete_ = V::zero();
    Vec error_ = V::zero();
};

// Rounds of four blocks of text from i, which starts a character: counts
// their LFs, notes their CRs as `Check` says, and notes where `watch`'s bytes
// stand (a tally group, up to 8 KiB, at a time), offering the end of each
// group as a line feed mark. A vector type with byte shuffles checks the
// UTF-8 of rounds that are not all ASCII (Utf8Blocks), notes bytes that are
// not UTF-8 in `checked` and stops, and stops before a character cut by the
// last round; one without stops at such a round. Stops too where too little
// is left; returns where it stopped. `V` is the vector type (vector_types.h).
constexpr int text_round_vectors = 4;  // blocks a round: one look at the high bits of all four

template <typename V, CrCheck Check, Watching Watch>
std::size_t text_blocks(const unsigned char* p, std::size_t n, std::size_t i, CheckedBytes& checked, WatchedBytes watch)
{
    constexpr int vectors = text_round_vectors;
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
    // Where V::checks_utf8: the check of the rounds that are not all ASCII,
    // asked of nothing in a run of ASCII rounds, so that ASCII costs what it
    // did without it.
    [[maybe_unused]] Utf8Blocks<V> utf8;
    [[maybe_unused]] bool after_text = false;  // the round before was not all ASCII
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
                if constexpr (V::checks_utf8) {
                    utf8.check_round(a, b, c, d);
                    after_text = true;
                } else {
                    more = false;
                    break;
                }
            } else if constexpr (V::checks_utf8) {
                // With registers to spare, without a branch that text
                // mixing ASCII and other rounds would mispredict.
                if (V::many_registers || after_text) {
                    utf8.ascii();
                    after_text = false;
                }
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
        if constexpr (V::checks_utf8) {
            if (utf8.failed()) {
                checked.not_utf8 = true;
                return i;
            }
        }
        checked.carriage_returns |= V::any_seen(crs);
        checked.lone_carriage_return |= V::any_seen(lone);
        checked.line_feeds += V::sum_bytes(tally);
        if (Watch != Watching::none && V::any_seen(seen)) checked.watched(group, i);
        checked.mark(i);
    }
    if constexpr (V::checks_utf8) {
        // A character the last round cut is left to the caller whole: back
        // to its lead byte, one of the last three (none of them an LF or a CR).
        if (utf8.ends_inside())
            while (p[--i] < 0xc0) {
            }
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

// text_blocks for the CR check and the bytes watched.
template <typename V>
std::size_t text_blocks_in(const unsigned char* p, std::size_t n, std::size_t i, CheckedBytes& checked, CrCheck check,
                           const std::optional<WatchedBytes>& watch)
{
    const auto with = [&]<CrCheck Check>() {
        if (!watch) return text_blocks<V, Check, Watching::none>(p, n, i, checked, {});
        if (watch->a == watch->b) return text_blocks<V, Check, Watching::one>(p, n, i, checked, *watch);
        return text_blocks<V, Check, Watching::two>(p, n, i, checked, *watch);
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
            .text_blocks = text_blocks_in<V>,
            .text_round_bytes = text_round_vectors * V::bytes,
            .keep_blocks = keep_blocks_in<V>};
}

}  // namespace
}  // namespace program
