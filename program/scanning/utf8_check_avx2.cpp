// The ASCII block loop with AVX2, 64 bytes a round. This file alone is built
// for AVX2; its code runs only where the processor has it.
#include "scanning/utf8_check_avx2.h"

#ifdef TILVO_HAVE_AVX2_KERNEL
#include <immintrin.h>

#include <cstdint>

#include "scanning/ascii_blocks.h"

namespace program {
namespace {

struct Avx2 {
    using Vec = __m256i;
    static constexpr std::size_t bytes = 32;
    static Vec load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static Vec splat(char c) { return _mm256_set1_epi8(c); }
    static Vec zero() { return _mm256_setzero_si256(); }
    static Vec eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
    static Vec or_(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec andnot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static bool any_high(Vec a) { return _mm256_movemask_epi8(a) != 0; }
    static std::int64_t sum_bytes(Vec a)
    {
        const __m256i sums = _mm256_sad_epu8(a, _mm256_setzero_si256());
        return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
               _mm256_extract_epi64(sums, 3);
    }
};

}  // namespace

std::size_t ascii_blocks_avx2(const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked, CrCheck check,
                              const std::optional<WatchedBytes>& watch)
{
    return ascii_blocks_for<Avx2>(p, n, i, checked, check, watch);
}

}  // namespace program
#endif
