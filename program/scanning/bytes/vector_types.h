// The vector types that the kernels' loops are written over: one template
// in the compiler's vector extensions for SSE2's 16 bytes and AVX2's 32, one
// for AVX-512's 64 whose comparisons answer in its mask registers, the
// instruction set's own words only where the extensions have none.
// Internal to the kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

// `N` bytes, taken as signed bytes: moving them, and the vectors every kernel makes.
template <std::size_t N>
struct VectorBytes {
    typedef signed char Vec __attribute__((vector_size(N)));
    static constexpr std::size_t bytes = N;

    static Vec load(const void* p)
    {
        Vec v;
        std::memcpy(&v, p, N);
        return v;
    }
    static void store(void* p, Vec a) { std::memcpy(p, &a, N); }
    static Vec splat(unsigned char c) { return Vec{} + static_cast<signed char>(c); }
    static Vec zero() { return Vec{}; }
    // The total of the eight-byte sums that a vector of N bytes holds (what
    // the instruction set's sum of absolute differences gives).
    template <typename Sums>
    static std::int64_t total_of(const Sums& sums)
    {
        static_assert(sizeof(Sums) == N);
        std::int64_t parts[N / 8];
        std::memcpy(parts, &sums, N);
        std::int64_t total = 0;
        for (const std::int64_t part : parts) total += part;
        return total;
    }
};

// `N` bytes at a time (16, or 32 where the file is built for AVX2), compared
// as signed bytes; what the loops use of them. A comparison answers with
// `Bits`: here a vector, all ones in each byte where it holds.
template <std::size_t N>
struct Vectors : VectorBytes<N> {
    using typename VectorBytes<N>::Vec;
    typedef unsigned char Unsigned __attribute__((vector_size(N)));
    using Bits = Vec;

    static Bits eq(Vec a, Vec b) { return a == b; }
    static Bits gt(Vec a, Vec b) { return a > b; }
    static Bits none() { return Vec{}; }
    // Bitwise, of vectors and of comparisons' answers alike.
    static Vec and_(Vec a, Vec b) { return a & b; }
    static Vec or_(Vec a, Vec b) { return a | b; }
    static Vec andnot(Vec a, Vec b) { return ~a & b; }
    // One more in each byte of `tally` where `where` holds (wrapping).
    static Vec count(Vec tally, Bits where) { return Vec(Unsigned(tally) - Unsigned(where)); }
    // Whether a byte has been seen in vectors looked at: `Seen` notes them
    // (here the comparisons' answers ORed together).
    using Seen = Vec;
    static Seen seen_none() { return Vec{}; }
    static Seen see(Seen seen, Vec v, Vec byte) { return seen | eq(v, byte); }
    // The same, but only where `unless` does not hold.
    static Seen see_unless(Seen seen, Vec v, Vec byte, Bits unless) { return seen | andnot(unless, eq(v, byte)); }
    static bool any_seen(Seen seen) { return any(seen); }
    // Where a comparison holds, a bit a byte, the first byte lowest.
    static std::uint32_t mask(Bits a)
    {
        if constexpr (N == 32)
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(__m256i(a)));
        else
            return static_cast<std::uint32_t>(_mm_movemask_epi8(__m128i(a)));
    }
    static bool any(Bits a) { return mask(a) != 0; }
    // Whether a byte has its high bit set.
    static bool any_high(Vec a) { return mask(a) != 0; }
    // The sum of the bytes, each taken as unsigned: each eight summed by the
    // instruction set, then the sums added.
    static std::int64_t sum_bytes(Vec a)
    {
        if constexpr (N == 32)
            return VectorBytes<N>::total_of(_mm256_sad_epu8(__m256i(a), _mm256_setzero_si256()));
        else
            return VectorBytes<N>::total_of(_mm_sad_epu8(__m128i(a), _mm_setzero_si128()));
    }
#ifdef __AVX2__
    // What the UTF-8 check of whole vectors needs (Utf8Blocks in
    // vector_loops.h): byte shuffles, which SSE2 lacks. Only for 32 bytes.
    static constexpr bool checks_utf8 = N == 32;
    static constexpr bool many_registers = false;  // 16 of them
    // Each byte's entry in a table of 16, by its high or its low four bits.
    static Vec by_high_nibble(Vec a, Vec table)
    {
        return Vec(_mm256_shuffle_epi8(__m256i(table),
                                       _mm256_and_si256(_mm256_srli_epi16(__m256i(a), 4), _mm256_set1_epi8(0x0f))));
    }
    static Vec by_low_nibble(Vec a, Vec table)
    {
        return Vec(_mm256_shuffle_epi8(__m256i(table), _mm256_and_si256(__m256i(a), _mm256_set1_epi8(0x0f))));
    }
    // The vector K bytes back: the last K bytes of `before`, then the first of `a`.
    template <int K>
    static Vec back(Vec a, Vec before)
    {
        return Vec(
            _mm256_alignr_epi8(__m256i(a), _mm256_permute2x128_si256(__m256i(before), __m256i(a), 0x21), 16 - K));
    }
    static Vec saturating_sub(Vec a, Vec b)
    {
        return Vec(_mm256_subs_epu8(__m256i(a), __m256i(b)));
    }
    static bool any_set(Vec a)
    {
        return !_mm256_testz_si256(__m256i(a), __m256i(a));
    }
#else
    static constexpr bool checks_utf8 = false;
#endif
};

using Sse2 = Vectors<16>;
#ifdef __AVX2__
using Avx2 = Vectors<32>;
#endif

#ifdef __AVX512BW__
// 64 bytes at a time with AVX-512's byte instructions. A comparison answers
// in a mask register, a bit a byte, and a tally counts under a mask: no
// vector of all ones is made for either.
struct Avx512 : VectorBytes<64> {
    using Bits = std::uint64_t;

    static Bits eq(Vec a, Vec b) { return _mm512_cmpeq_epi8_mask(__m512i(a), __m512i(b)); }
    static Bits gt(Vec a, Vec b) { return _mm512_cmpgt_epi8_mask(__m512i(a), __m512i(b)); }
    static Bits none() { return 0; }
    static Vec or_(Vec a, Vec b) { return a | b; }
    static Bits and_(Bits a, Bits b) { return a & b; }
    static Bits or_(Bits a, Bits b) { return a | b; }
    static Bits andnot(Bits a, Bits b) { return ~a & b; }
    static Vec count(Vec tally, Bits where)
    {
        return Vec(_mm512_mask_sub_epi8(__m512i(tally), where, __m512i(tally), _mm512_set1_epi8(-1)));
    }
    // The least of each byte XORed with the byte looked for: a zero where it
    // stood. Two plain vector instructions, where a comparison's mask would
    // have to leave its register to be ORed.
    using Seen = Vec;
    static Seen seen_none() { return splat(0xff); }
    static Seen see(Seen seen, Vec v, Vec byte)
    {
        return Vec(_mm512_min_epu8(__m512i(seen), _mm512_xor_si512(__m512i(v), __m512i(byte))));
    }
    static Seen see_unless(Seen seen, Vec v, Vec byte, Bits unless)
    {
        return Vec(
            _mm512_mask_min_epu8(__m512i(seen), ~unless, __m512i(seen), _mm512_xor_si512(__m512i(v), __m512i(byte))));
    }
    static bool any_seen(Seen seen) { return _mm512_testn_epi8_mask(__m512i(seen), __m512i(seen)) != 0; }
    static Bits mask(Bits a) { return a; }
    static bool any(Bits a) { return a != 0; }
    static bool any_high(Vec a) { return _mm512_movepi8_mask(__m512i(a)) != 0; }
    static std::int64_t sum_bytes(Vec a) { return total_of(_mm512_sad_epu8(__m512i(a), _mm512_setzero_si512())); }
    // The UTF-8 check's operations, as Vectors<32> has them.
    static constexpr bool checks_utf8 = true;
    static constexpr bool many_registers = true;  // 32 of them
    static Vec by_high_nibble(Vec a, Vec table)
    {
        return Vec(_mm512_shuffle_epi8(__m512i(table),
                                       _mm512_and_si512(_mm512_srli_epi16(__m512i(a), 4), _mm512_set1_epi8(0x0f))));
    }
    static Vec by_low_nibble(Vec a, Vec table)
    {
        return Vec(_mm512_shuffle_epi8(__m512i(table), _mm512_and_si512(__m512i(a), _mm512_set1_epi8(0x0f))));
    }
    template <int K>
    static Vec back(Vec a, Vec before)
    {
        // Each 16-byte lane beside the lane before it (the first beside `before`'s last).
        // (The masked form: GCC 12's plain one warns of an undefined source.)
        const __m512i lanes_before = _mm512_mask_alignr_epi64(__m512i(a), 0xff, __m512i(a), __m512i(before), 6);
        return Vec(_mm512_alignr_epi8(__m512i(a), lanes_before, 16 - K));
    }
    static Vec saturating_sub(Vec a, Vec b) { return Vec(_mm512_subs_epu8(__m512i(a), __m512i(b))); }
    static bool any_set(Vec a) { return _mm512_test_epi8_mask(__m512i(a), __m512i(a)) != 0; }
};
#endif

}  // namespace
}  // namespace program
#endif
