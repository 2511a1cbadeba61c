// The byte finders' loops with AVX2, 32 bytes a round. This file alone (with
// the UTF-8 check's) is built for AVX2; its code runs only where the processor has it.
#include "scanning/byte_finders_avx2.h"

#ifdef TILVO_HAVE_AVX2_KERNEL
#include <immintrin.h>

#include <algorithm>

namespace program {

// Runs three searches over whole vectors of 32 bytes, with unaligned loads, and stops before a
// load would pass n. The bytes left over are the caller's: each function tells where it stopped,
// through done or its return value, so a slower loop can carry on from there. find_either_avx2
// also sets found, since its position alone does not tell a hit from the stopping place.
std::int64_t count_line_feeds_avx2(const char* p, std::size_t n, std::size_t& done)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    const __m256i lf = _mm256_set1_epi8('\n');
    while (i + 32 <= n) {
        // Up to 255 blocks per byte-wide tally, then summed.
        __m256i tally = _mm256_setzero_si256();
        // A byte of the tally grows by at most 1 a block, so a 256th block could wrap it to 0.
        // With n = 10000 the rounds take 255 and then 57 blocks, and done becomes 9984.
        const std::size_t blocks = std::min<std::size_t>((n - i) / 32, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            // A matching byte compares as 0xFF, which is -1, so subtracting it adds one.
            tally = _mm256_sub_epi8(tally, _mm256_cmpeq_epi8(bytes, lf));
        }
        // Adds up each group of eight tally bytes into a 64-bit lane, leaving four lanes to sum.
        const __m256i sums = _mm256_sad_epu8(tally, _mm256_setzero_si256());
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
                 _mm256_extract_epi64(sums, 3);
    }
    done = i;
    return count;
}

std::size_t find_either_avx2(const char* p, std::size_t n, unsigned char a, unsigned char b, bool& found)
{
    const __m256i va = _mm256_set1_epi8(static_cast<char>(a)), vb = _mm256_set1_epi8(static_cast<char>(b));
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb))));
        // Bit k stands for byte i + k, so the lowest set bit is the earliest hit: mask 0x50 gives
        // i + 4. The count of trailing zeros is undefined for 0, hence the test first.
        if (mask != 0) {
            found = true;
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
    found = false;
    return i;
}

std::size_t skip_to_pair_avx2(const char* p, std::size_t n, std::size_t r1, unsigned char c1, unsigned char C1,
                              std::size_t r2, unsigned char c2, unsigned char C2)
{
    // The load at the larger offset reaches furthest. With offsets 2 and 9 reach is 41, so for n =
    // 100 the rounds start at 0 and 32, and 64 is returned if none passes.
    const std::size_t reach = std::max(r1, r2) + 32;
    const __m256i a = _mm256_set1_epi8(static_cast<char>(c1)), A = _mm256_set1_epi8(static_cast<char>(C1));
    const __m256i b = _mm256_set1_epi8(static_cast<char>(c2)), B = _mm256_set1_epi8(static_cast<char>(C2));
    std::size_t i = 0;
    for (; i + reach <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + r1));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + r2));
        const __m256i both = _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, a), _mm256_cmpeq_epi8(x, A)),
                                              _mm256_or_si256(_mm256_cmpeq_epi8(y, b), _mm256_cmpeq_epi8(y, B)));
        if (const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(both)); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    // Looks the same to the caller as a start that passed, so the literal must still be compared
    // there.
    return i;
}

}  // namespace program
#endif
