// The byte finders: each runs the vector loop of the kernel it is given
// over whole blocks, and finishes the rest a byte at a time.
#include "scanning/bytes/byte_finders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

#include "scanning/bytes/kernel_loops.h"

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

// Where the least common byte of `literal` stands by `common` (a byte's
// count, or its rank), the last of equals, leaving out the position `besides`.
template <typename Common>
std::size_t rarest_byte(std::string_view literal, const Common& common, std::size_t besides = std::string_view::npos)
{
    std::size_t rarest = std::string_view::npos;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (i == besides) continue;
        if (rarest == std::string_view::npos ||
            common(static_cast<unsigned char>(literal[i])) <= common(static_cast<unsigned char>(literal[rarest])))
            rarest = i;
    }
    return rarest;
}

// The byte at `at` of `literal`, in each case it matches.
std::pair<unsigned char, unsigned char> cases_at(std::string_view literal, std::size_t at, bool fold)
{
    const auto c = static_cast<unsigned char>(literal[at]);
    return fold ? std::pair{ascii_lower(c), ascii_upper(c)} : std::pair{c, c};
}

// The pair of places in `literal` whose bytes (in either case when folding)
// stand least often in p[0, n).
BytePair rarest_pair_in(std::string_view literal, bool fold, const char* p, std::size_t n)
{
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        ++counts[fold ? ascii_lower(c) : c];
    }
    const auto count = [&](unsigned char c) { return counts[fold ? ascii_lower(c) : c]; };
    const std::size_t first = rarest_byte(literal, count), second = rarest_byte(literal, count, first);
    const auto [c1, C1] = cases_at(literal, first, fold);
    const auto [c2, C2] = cases_at(literal, second, fold);
    return BytePair{first, c1, C1, second, c2, C2};
}

// The first start in p[0, n) where `pair` stands, or else the first the
// kernel's loop could not look at; a kernel without loops looks at none.
std::size_t skip_to_pair(Kernel kernel, const char* p, std::size_t n, const BytePair& pair)
{
    const KernelLoops* loops = kernel_loops(kernel);
    return loops ? loops->skip_to_pair(p, n, pair) : 0;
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

const char* find_either(const char* p, std::size_t n, unsigned char a, unsigned char b, Kernel kernel)
{
    const KernelLoops* loops = kernel_loops(kernel);
    for (std::size_t i = loops ? loops->find_either(p, n, a, b) : 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) == a || static_cast<unsigned char>(p[i]) == b) return p + i;
    return nullptr;
}

LiteralFinder::LiteralFinder(std::string bytes, bool fold, std::vector<std::string> variants, Kernel kernel)
    : bytes_(std::move(bytes)), variants_(std::move(variants)), kernel_(kernel), fold_(fold || !variants_.empty())
{
    const auto rank = [&](unsigned char c) { return commonness(c, fold_); };
    rare_ = rarest_byte(bytes_, rank);
    std::tie(lower_, upper_) = cases_at(bytes_, rare_, fold_);
    if (bytes_.size() > 1) {
        rare2_ = rarest_byte(bytes_, rank, rare_);
        std::tie(lower2_, upper2_) = cases_at(bytes_, rare2_, fold_);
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
    const bool pairs = length > 1 && kernel_ != Kernel::bytewise;
    // Either case of a letter is common enough that one byte lets through
    // many false starts: two bytes of the literal are looked at together.
    if (fold_ && pairs) return find_by_pair(data, n, offset);
    // The rarest byte of a match at or after `offset` stands in [from, limit).
    std::size_t from = offset + rare_;
    const std::size_t limit = n - length + rare_ + 1;
    std::size_t false_starts = 0;
    while (from < limit) {
        // Where the rarest byte is common after all (a source map's capitals),
        // a false start comes every few bytes: the pair lets far fewer through.
        if (pairs && false_starts >= false_starts_before_pair && (from - offset) / false_starts < bytes_per_false_start)
            return find_by_pair(data, n, from - rare_);
        const char* hit = lower_ == upper_ ? static_cast<const char*>(std::memchr(data + from, lower_, limit - from))
                                           : find_either(data + from, limit - from, lower_, upper_, kernel_);
        if (!hit) return std::nullopt;
        const std::size_t candidate = static_cast<std::size_t>(hit - data) - rare_;
        // A lone byte is its own rarest: finding it (in either case when folding) is the match.
        if ((length == 1 && variants_.empty()) || matches_at(data + candidate))
            return Span{candidate, candidate + length};
        ++false_starts;
        from = static_cast<std::size_t>(hit - data) + 1;
    }
    return std::nullopt;
}

std::optional<Span> LiteralFinder::find_by_pair(const char* data, std::size_t n, std::size_t offset) const
{
    const std::size_t last = n - bytes_.size();  // the last place a match may start
    BytePair pair{rare_, lower_, upper_, rare2_, lower2_, upper2_};
    std::size_t false_starts = 0;
    bool chosen_here = false;  // the pair has been chosen again by the text itself
    for (std::size_t at = offset; at <= last; ++at) {
        at += skip_to_pair(kernel_, data + at, n - at, pair);
        if (at > last) break;
        if (matches_at(data + at)) return Span{at, at + bytes_.size()};
        // Bytes rare in prose may be everywhere in this text (the quotes of
        // JSON): once the pair lets through as many false starts as the
        // single byte would, the two bytes rarest in the next few kilobytes are taken.
        if (!chosen_here && ++false_starts >= false_starts_before_pair &&
            (at - offset) / false_starts < bytes_per_false_start) {
            chosen_here = true;
            pair = rarest_pair_in(bytes_, fold_, data + at, std::min(n - at, pair_sample_bytes));
        }
    }
    return std::nullopt;
}

LiteralChain::LiteralChain(const std::vector<std::string>& literals, Kernel kernel)
{
    for (const std::string& literal : literals) {
        if (literal.empty())
            finders_.emplace_back();
        else
            finders_.emplace_back(LiteralFinder(literal, false, {}, kernel));
    }
}

bool LiteralChain::matches(std::string_view line) const
{
    std::size_t at = 0;
    for (const auto& finder : finders_) {
        if (!finder) continue;
        const auto found = finder->find(line.data(), line.size(), at);
        if (!found) return false;
        at = found->end;
    }
    return true;
}

}  // namespace program
