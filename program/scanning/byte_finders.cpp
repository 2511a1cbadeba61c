// The byte finders: SSE2 where the processor has it (every x86-64 does),
// a byte at a time elsewhere.
#include "scanning/byte_finders.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
std::size_t skip_to_pair(const char* p, std::size_t n, std::size_t r1, unsigned char c1, unsigned char C1,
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

const char* find_either(const char* p, std::size_t n, unsigned char a, unsigned char b)
{
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(static_cast<char>(a)), vb = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 32 <= n; i += 32) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))) |
            (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(y, va), _mm_cmpeq_epi8(y, vb))) << 16));
        if (mask != 0) return p + i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) == a || static_cast<unsigned char>(p[i]) == b) return p + i;
    return nullptr;
}

LiteralFinder::LiteralFinder(std::string bytes, bool fold, std::vector<std::string> variants)
    : bytes_(std::move(bytes)), variants_(std::move(variants)), fold_(fold || !variants_.empty())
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
#ifdef __SSE2__
    // Either case of a letter is common enough that one byte lets through
    // many false starts: two bytes of the literal are looked at together.
    if (fold_ && length > 1) {
        const std::size_t last = n - length;  // the last place a match may start
        for (std::size_t at = offset; at <= last; ++at) {
            at += skip_to_pair(data + at, n - at, rare_, lower_, upper_, rare2_, lower2_, upper2_);
            if (at > last) break;
            if (matches_at(data + at)) return found(at);
        }
        return std::nullopt;
    }
#endif
    // The rarest byte of a match at or after `offset` stands in [from, limit).
    std::size_t from = offset + rare_;
    const std::size_t limit = n - length + rare_ + 1;
    while (from < limit) {
        const char* hit = lower_ == upper_ ? static_cast<const char*>(std::memchr(data + from, lower_, limit - from))
                                           : find_either(data + from, limit - from, lower_, upper_);
        if (!hit) return std::nullopt;
        const std::size_t candidate = static_cast<std::size_t>(hit - data) - rare_;
        if (matches_at(data + candidate)) return found(candidate);
        from = static_cast<std::size_t>(hit - data) + 1;
    }
    return std::nullopt;
}

}  // namespace program
