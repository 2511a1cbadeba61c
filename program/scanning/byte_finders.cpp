// The byte finders, each vector loop by the kernel it is given: bytewise
// everywhere, SSE2 here, AVX2 in byte_finders_avx2.cpp.
#include "scanning/byte_finders.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "scanning/byte_finders_avx2.h"

namespace program {
namespace {

unsigned char ascii_lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
unsigned char ascii_upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Where the least common byte of `literal` stands (the last of equals),
// leaving out the position `besides`.
std::size_t rarest_byte(std::string_view literal, bool fold, std::size_t besides = std::string_view::npos)
{
    std::size_t rarest = std::string_view::npos;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (i == besides) continue;
        if (rarest == std::string_view::npos || commonness(static_cast<unsigned char>(literal[i]), fold) <=
                                                    commonness(static_cast<unsigned char>(literal[rarest]), fold))
            rarest = i;
    }
    return rarest;
}

#ifdef __SSE2__
// Skips the starts in p[0, n) where a match of a literal cannot begin: the
// two bytes at r1 and r2 after it must be c1 or C1 and c2 or C2. Sixteen
// starts at a time while whole blocks remain; returns the first start that
// passes, or the first it could not look at.
std::size_t skip_to_pair_sse2(const char* p, std::size_t n, std::size_t r1, unsigned char c1, unsigned char C1,
                              std::size_t r2, unsigned char c2, unsigned char C2)
{
    const std::size_t reach = std::max(r1, r2) + 16;
    const __m128i a = _mm_set1_epi8(static_cast<char>(c1)), A = _mm_set1_epi8(static_cast<char>(C1));
    const __m128i b = _mm_set1_epi8(static_cast<char>(c2)), B = _mm_set1_epi8(static_cast<char>(C2));
    std::size_t i = 0;
    for (; i + reach <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + r1));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + r2));
        const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, A)),
                                           _mm_or_si128(_mm_cmpeq_epi8(y, b), _mm_cmpeq_epi8(y, B)));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both)); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return i;
}
#endif

// skip_to_pair by the kernel: the starts it looked at and let pass, by the
// same rule; a kernel without a loop of its own looks at none.
std::size_t skip_to_pair(Kernel kernel, const char* p, std::size_t n, std::size_t r1, unsigned char c1,
                         unsigned char C1, std::size_t r2, unsigned char c2, unsigned char C2)
{
    switch (kernel) {
#ifdef __SSE2__
    case Kernel::sse2: return skip_to_pair_sse2(p, n, r1, c1, C1, r2, c2, C2);
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: return skip_to_pair_avx2(p, n, r1, c1, C1, r2, c2, C2);
#endif
    default: return 0;
    }
}

// Whether p holds `bytes`, with ASCII letters of either case when folding.
bool same_bytes(const char* p, std::string_view bytes, bool fold)
{
    if (!fold) return std::memcmp(p, bytes.data(), bytes.size()) == 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (ascii_lower(static_cast<unsigned char>(p[i])) != ascii_lower(static_cast<unsigned char>(bytes[i])))
            return false;
    return true;
}

}  // namespace

int commonness(unsigned char c, bool fold)
{
    static constexpr std::string_view letters = "etaoinsrhldcumfpgwybvkxjqz";
    if (c == ' ') return 100;
    if (fold) c = ascii_lower(c);
    if (const auto at = letters.find(static_cast<char>(c)); at != std::string_view::npos)
        return 90 - static_cast<int>(at) * 3;
    if (c == ',' || c == '.') return 20;
    return 0;
}

std::size_t line_end(const char* data, std::size_t n, std::size_t from)
{
    const void* lf = std::memchr(data + from, '\n', n - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : n;
}

const char* last_line_feed(const char* p, std::size_t n)
{
#ifdef __GLIBC__
    return static_cast<const char*>(::memrchr(p, '\n', n));
#else
    while (n > 0)
        if (p[--n] == '\n') return p + n;
    return nullptr;
#endif
}

Span line_around(const char* data, std::size_t from, std::size_t n, std::size_t at)
{
    const char* lf = at > from ? last_line_feed(data + from, at - from) : nullptr;
    return {lf ? static_cast<std::size_t>(lf - data) + 1 : from, line_end(data, n, at)};
}

std::int64_t count_line_feeds(const char* p, std::size_t n, Kernel kernel)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    switch (kernel) {
    case Kernel::bytewise: break;
#ifdef __SSE2__
    case Kernel::sse2: {
        const __m128i lf = _mm_set1_epi8('\n');
        while (i + 16 <= n) {
            // Up to 255 blocks of 16 bytes per byte-wide tally, then summed.
            __m128i tally = _mm_setzero_si128();
            const std::size_t blocks = std::min<std::size_t>((n - i) / 16, 255);
            for (std::size_t b = 0; b < blocks; ++b, i += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(bytes, lf));
            }
            const __m128i sums = _mm_sad_epu8(tally, _mm_setzero_si128());
            count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
        }
        break;
    }
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: count = count_line_feeds_avx2(p, n, i); break;
#endif
    default: break;
    }
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}

const char* find_either(const char* p, std::size_t n, unsigned char a, unsigned char b, Kernel kernel)
{
    std::size_t i = 0;
    switch (kernel) {
    case Kernel::bytewise: break;
#ifdef __SSE2__
    case Kernel::sse2: {
        const __m128i va = _mm_set1_epi8(static_cast<char>(a)), vb = _mm_set1_epi8(static_cast<char>(b));
        for (; i + 32 <= n; i += 32) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
            const unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))) |
                (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(y, va), _mm_cmpeq_epi8(y, vb))) << 16));
            if (mask != 0) return p + i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        break;
    }
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: {
        bool found = false;
        i = find_either_avx2(p, n, a, b, found);
        if (found) return p + i;
        break;
    }
#endif
    default: break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) == a || static_cast<unsigned char>(p[i]) == b) return p + i;
    return nullptr;
}

LiteralFinder::LiteralFinder(std::string bytes, bool fold, std::vector<std::string> variants, Kernel kernel)
    : bytes_(std::move(bytes)), variants_(std::move(variants)), kernel_(kernel), fold_(fold || !variants_.empty())
{
    // The byte at `at`, in each case it matches.
    auto cases = [&](std::size_t at, unsigned char& lower, unsigned char& upper) {
        const auto c = static_cast<unsigned char>(bytes_[at]);
        lower = fold_ ? ascii_lower(c) : c;
        upper = fold_ ? ascii_upper(c) : c;
    };
    rare_ = rarest_byte(bytes_, fold_);
    cases(rare_, lower_, upper_);
    if (bytes_.size() > 1) {
        rare2_ = rarest_byte(bytes_, fold_, rare_);
        cases(rare2_, lower2_, upper2_);
    }
}

bool LiteralFinder::matches_at(const char* p) const
{
    if (!same_bytes(p, bytes_, fold_)) return false;
    if (variants_.empty()) return true;
    return std::any_of(variants_.begin(), variants_.end(),
                       [&](const std::string& v) { return std::memcmp(p, v.data(), v.size()) == 0; });
}

std::optional<Span> LiteralFinder::find(const char* data, std::size_t n, std::size_t offset) const
{
    const std::size_t length = bytes_.size();
    if (offset > n || n - offset < length) return std::nullopt;
    auto found = [&](std::size_t at) { return Span{at, at + length}; };
    // Either case of a letter is common enough that one byte lets through
    // many false starts: two bytes of the literal are looked at together.
    if (fold_ && length > 1 && kernel_ != Kernel::bytewise) {
        const std::size_t last = n - length;  // the last place a match may start
        for (std::size_t at = offset; at <= last; ++at) {
            at += skip_to_pair(kernel_, data + at, n - at, rare_, lower_, upper_, rare2_, lower2_, upper2_);
            if (at > last) break;
            if (matches_at(data + at)) return found(at);
        }
        return std::nullopt;
    }
    // The rarest byte of a match at or after `offset` stands in [from, limit).
    std::size_t from = offset + rare_;
    const std::size_t limit = n - length + rare_ + 1;
    while (from < limit) {
        const char* hit = lower_ == upper_ ? static_cast<const char*>(std::memchr(data + from, lower_, limit - from))
                                           : find_either(data + from, limit - from, lower_, upper_, kernel_);
        if (!hit) return std::nullopt;
        const std::size_t candidate = static_cast<std::size_t>(hit - data) - rare_;
        if (matches_at(data + candidate)) return found(candidate);
        from = static_cast<std::size_t>(hit - data) + 1;
    }
    return std::nullopt;
}

}  // namespace program
