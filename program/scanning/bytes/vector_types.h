// The vector types that the kernels' loops are written over: one template
// in the compiler's vector extensions for SSE2's 16 bytes and AVX2's 32, the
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

// `N` bytes at a time (16, or 32 where the file is built for AVX2), compared
// as signed bytes; what the loops use of them.
template <std::size_t N>
struct Vectors {
    typedef signed char Vec __attribute__((vector_size(N)));
    typedef unsigned char Unsigned __attribute__((vector_size(N)));
    typedef long long Sums __attribute__((vector_size(N)));  // eight bytes' sums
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
    // All ones in each byte where the comparison holds, else zero.
    static Vec eq(Vec a, Vec b) { return a == b; }
    static Vec gt(Vec a, Vec b) { return a > b; }
    static Vec sub(Vec a, Vec b) { return Vec(Unsigned(a) - Unsigned(b)); }  // wrapping
    static Vec and_(Vec a, Vec b) { return a & b; }
    static Vec or_(Vec a, Vec b) { return a | b; }
    static Vec andnot(Vec a, Vec b) { return ~a & b; }
    // The high bit of each byte, the first byte lowest.
    static std::uint32_t mask(Vec a)
    {
        if constexpr (N == 32)
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(__m256i(a)));
        else
            return static_cast<std::uint32_t>(_mm_movemask_epi8(__m128i(a)));
    }
    static bool any_high(Vec a) { return mask(a) != 0; }
    // The sum of the bytes, each taken as unsigned: each eight summed by the
    // instruction set, then the sums added.
    static std::int64_t sum_bytes(Vec a)
    {
        Sums sums;
        if constexpr (N == 32)
            sums = Sums(_mm256_sad_epu8(__m256i(a), _mm256_setzero_si256()));
        else
            sums = Sums(_mm_sad_epu8(__m128i(a), _mm_setzero_si128()));
        std::int64_t parts[N / 8];
        std::memcpy(parts, &sums, N);
        std::int64_t total = 0;
        for (const std::int64_t part : parts) total += part;
        return total;
    }
};

using Sse2 = Vectors<16>;
#ifdef __AVX2__
using Avx2 = Vectors<32>;
#endif

}  // namespace
}  // namespace program
#endif
