// The UTF-8 check's dispatch: whole blocks of ASCII through the chosen
// kernel (the SSE2 one here; the AVX2 one in its own file), every other byte
// or character one at a time.
#include "scanning/utf8_check.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/utf8.h"
#include "scanning/ascii_blocks.h"
#include "scanning/utf8_check_avx2.h"

namespace program {
namespace {

#ifdef __SSE2__
struct Sse2 {
    using Vec = __m128i;
    static constexpr std::size_t bytes = 16;
    static Vec load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vec splat(char c) { return _mm_set1_epi8(c); }
    static Vec zero() { return _mm_setzero_si128(); }
    static Vec eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
    static Vec or_(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec andnot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static bool any_high(Vec a) { return _mm_movemask_epi8(a) != 0; }
    static std::int64_t sum_bytes(Vec a)
    {
        const __m128i sums = _mm_sad_epu8(a, _mm_setzero_si128());
        return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
};
#endif

// The kernel's loop over whole blocks from i; returns where it stopped.
std::size_t blocks(Kernel kernel, const unsigned char* p, std::size_t n, std::size_t i, CheckedText& checked,
                   CrCheck check, const std::optional<WatchedBytes>& watch)
{
    switch (kernel) {
    case Kernel::bytewise: return i;
#ifdef __SSE2__
    case Kernel::sse2: return ascii_blocks_for<Sse2>(p, n, i, checked, check, watch);
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: return ascii_blocks_avx2(p, n, i, checked, check, watch);
#endif
    default: return i;
    }
}

}  // namespace

Expected<CheckedText> validate_and_count(const unsigned char* p, std::size_t n, CrCheck check, Kernel kernel,
                                         std::optional<WatchedBytes> watch)
{
    CheckedText checked;
    // Watched bytes past ASCII are looked for in each character that is.
    const bool watch_characters = watch && (watch->a >= 0x80 || watch->b >= 0x80);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t before = i;
        i = blocks(kernel, p, n, i, checked, check, watch);
        if (i != before) continue;  // a bytewise step only where a block was not ASCII, or at the end
        if (p[i] < 0x80) {
            if (watch && (p[i] == watch->a || p[i] == watch->b)) checked.watched(i, i + 1);
            checked.line_feeds += p[i] == '\n';
            if (p[i] == '\r') {
                // A CR ends a line on its own unless an LF follows it.
                checked.carriage_returns = true;
                checked.lone_carriage_return |= i + 1 >= n || p[i + 1] != '\n';
            }
            ++i;
            continue;
        }
        const std::size_t len = utf8_sequence_length(p + i, n - i);
        if (len == 0) return Failure{"not UTF-8"};
        if (watch_characters &&
            std::any_of(p + i, p + i + len, [&](unsigned char c) { return c == watch->a || c == watch->b; }))
            checked.watched(i, i + len);
        i += len;
    }
    if (!watch) {
        checked.watched_from = 0;
        checked.watched_to = n;
    }
    return checked;
}

}  // namespace program
