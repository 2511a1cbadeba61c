// The vector types that the kernels' loops are written over: SSE2's 16 bytes
// and AVX2's 32, each with the few operations the loops use. Internal to the kernels.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __AVX2__
#include <immintrin.h>
#endif

namespace program {
namespace {  // each file that includes this has its own copy, built for its own processor

#ifdef __SSE2__
struct Sse2 {
    using Vec = __m128i;
    static constexpr std::size_t bytes = 16;
    static Vec load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void store(void* p, Vec a) { _mm_storeu_si128(static_cast<__m128i*>(p), a); }
    static Vec splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static Vec zero() { return _mm_setzero_si128(); }
    static Vec eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec gt(Vec a, Vec b) { return _mm_cmpgt_epi8(a, b); }  // signed bytes
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
    static Vec and_(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec or_(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec andnot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }  // ~a & b
    // The high bit of each byte, the first byte lowest.
    static std::uint32_t mask(Vec a) { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
    static bool any_high(Vec a) { return mask(a) != 0; }
    static std::int64_t sum_bytes(Vec a)
    {
        const __m128i sums = _mm_sad_epu8(a, _mm_setzero_si128());
        return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
};
#endif

#ifdef __AVX2__
struct Avx2 {
    using Vec = __m256i;
    static constexpr std::size_t bytes = 32;
    static Vec load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void store(void* p, Vec a) { _mm256_storeu_si256(static_cast<__m256i*>(p), a); }
    static Vec splat(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static Vec zero() { return _mm256_setzero_si256(); }
    static Vec eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec gt(Vec a, Vec b) { return _mm256_cmpgt_epi8(a, b); }  // signed bytes
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
    static Vec and_(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec or_(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec andnot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }  // ~a & b
    // The high bit of each byte, the first byte lowest.
    static std::uint32_t mask(Vec a) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
    static bool any_high(Vec a) { return mask(a) != 0; }
    static std::int64_t sum_bytes(Vec a)
    {
        const __m256i sums = _mm256_sad_epu8(a, _mm256_setzero_si256());
        return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
               _mm256_extract_epi64(sums, 3);
    }
};
#endif

}  // namespace
}  // namespace program
