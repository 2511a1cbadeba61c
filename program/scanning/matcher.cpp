// PCRE2 set-up and the ways of searching: one line with the regex engine, or
// a buffer of lines with the engine, a literal finder, a first-byte finder or
// alternatives one by one.
#include "scanning/matcher.h"

#include "scanning/pattern_analysis.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace program {
namespace {

struct CompileContextFree {
    void operator()(pcre2_compile_context* c) const { pcre2_compile_context_free(c); }
};

std::string pcre2_message(int code)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

unsigned char ascii_lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char ascii_upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// How common a byte is in ordinary text, roughly: the space, then the small
// letters in their order of frequency in English, then a few punctuation
// marks; capitals, digits and everything else are rare.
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

// The first of bytes a or b in p[0, n), or null.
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
bool same_bytes(const char* p, const std::string& bytes, bool fold)
{
    if (!fold) return std::memcmp(p, bytes.data(), bytes.size()) == 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (ascii_lower(static_cast<unsigned char>(p[i])) != ascii_lower(static_cast<unsigned char>(bytes[i]))) return false;
    return true;
}

}  // namespace

void Matcher::CodeFree::operator()(pcre2_code* c) const { pcre2_code_free(c); }
void Matcher::MatchDataFree::operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
void Matcher::ContextFree::operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
void Matcher::StackFree::operator()(pcre2_jit_stack* s) const { pcre2_jit_stack_free(s); }

Matcher::Matcher(std::string_view pattern, bool ignore_case, MatchLimits limits, std::optional<BufferSearch> want)
{
    std::unique_ptr<pcre2_compile_context, CompileContextFree> cc(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(cc.get(), PCRE2_NEWLINE_LF);
    const uint32_t options = ignore_case ? PCRE2_CASELESS : 0;
    auto compile = [&](uint32_t extra, bool& jit) -> pcre2_code* {
        int code = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                             options | extra, &code, &offset, cc.get());
        if (!compiled) {
            error_ = pcre2_message(code) + " at offset " + std::to_string(offset);
            return nullptr;
        }
        jit = pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0;
        return compiled;
    };
    line_code_.reset(compile(0, line_jit_));
    if (!line_code_) return;
    if (cannot_match_line_feed(pattern)) buffer_code_.reset(compile(PCRE2_MULTILINE, buffer_jit_));

    match_data_.reset(pcre2_match_data_create(1, nullptr));
    context_.reset(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(context_.get(), limits.match_limit);
    if (line_jit_ || buffer_jit_) {
        jit_stack_.reset(pcre2_jit_stack_create(32 * 1024, limits.jit_stack_bytes, nullptr));
        if (jit_stack_) pcre2_jit_stack_assign(context_.get(), nullptr, jit_stack_.get());
    }

    if (buffer_code_ && (!want || want == BufferSearch::literal)) {
        if (auto literal = literal_of(pattern); literal && !literal->empty()) {
            literal_ = Literal{};
            literal_->fold = ignore_case;
            // The byte at `at`, in each case it matches.
            auto cases = [&](std::size_t at, unsigned char& lower, unsigned char& upper) {
                const auto c = static_cast<unsigned char>((*literal)[at]);
                lower = ignore_case ? ascii_lower(c) : c;
                upper = ignore_case ? ascii_upper(c) : c;
            };
            literal_->rare = rarest_byte(*literal, ignore_case);
            cases(literal_->rare, literal_->lower, literal_->upper);
            if (literal->size() > 1) {
                literal_->rare2 = rarest_byte(*literal, ignore_case, literal_->rare);
                cases(literal_->rare2, literal_->lower2, literal_->upper2);
            }
            literal_->bytes = std::move(*literal);
            return;
        }
    }

    // A first byte that ordinary text seldom holds (a capital, a digit, most
    // punctuation) is found by a vector search far faster than the engine
    // scans for it; the engine then only checks each place. Safe only where
    // every match starts with that very byte: the regex engine's own notion
    // of a first code unit may stand for both cases of a letter (it makes
    // one of "b|B" or "B?ba"), so the pattern's text must prove it.
    if (buffer_code_ && (!want || want == BufferSearch::first_byte)) {
        if (const auto first = first_byte_of(pattern, ignore_case);
            first && *first > ' ' && *first < 0x80 && commonness(*first, false) == 0) {
            anchored_code_.reset(compile(PCRE2_MULTILINE | PCRE2_ANCHORED, anchored_jit_));
            if (anchored_code_) {
                first_byte_ = *first;
                return;
            }
        }
    }

    auto known_first_byte = [](const pcre2_code* code) {
        uint32_t type = 0;
        return pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1;
    };
    const auto alternatives = top_level_alternatives(pattern);
    if (!buffer_code_ || known_first_byte(buffer_code_.get()) || alternatives.size() < 2 || alternatives.size() > 4 ||
        (want && want != BufferSearch::alternatives))
        return;
    for (const auto alternative : alternatives) {
        // Each alternative searched the fastest way it allows (a literal by its rare bytes).
        auto part = std::make_unique<Matcher>(alternative, ignore_case, limits);
        if (!part->buffer_safe() || !known_first_byte(part->buffer_code_.get())) {
            parts_.clear();
            return;
        }
        parts_.push_back({std::move(part)});
    }
}

MatchResult Matcher::run(pcre2_code* code, bool jit, const char* data, std::size_t n, std::size_t offset)
{
    const auto subject = reinterpret_cast<PCRE2_SPTR>(data);
    const int rc = jit ? pcre2_jit_match(code, subject, n, offset, 0, match_data_.get(), context_.get())
                       : pcre2_match(code, subject, n, offset, 0, match_data_.get(), context_.get());
    if (rc >= 0) return MatchResult::match;
    if (rc == PCRE2_ERROR_NOMATCH) return MatchResult::no_match;
    failure_ = pcre2_message(rc);
    return MatchResult::failed;
}

MatchResult Matcher::search_line(const char* line, std::size_t n)
{
    return run(line_code_.get(), line_jit_, line, n, 0);
}

void Matcher::new_buffer()
{
    parts_data_ = nullptr;
}

MatchResult Matcher::search_parts(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                                  std::size_t& end)
{
    if (data != parts_data_ || n != parts_size_ || offset < parts_offset_)
        for (Part& part : parts_) part.searched = false;
    parts_data_ = data;
    parts_size_ = n;
    parts_offset_ = offset;
    const Part* best = nullptr;
    for (Part& part : parts_) {
        // A match found earlier still comes first from here if it starts here
        // or later; "none" stays none.
        if (!part.searched || (part.found && part.start < offset)) {
            const MatchResult r = part.matcher->search_buffer(data, n, offset, part.start, part.end);
            if (r == MatchResult::failed) {
                failure_ = part.matcher->failure();
                return r;
            }
            part.searched = true;
            part.found = r == MatchResult::match;
        }
        if (part.found && (!best || part.start < best->start)) best = &part;
    }
    if (!best) return MatchResult::no_match;
    start = best->start;
    end = best->end;
    return MatchResult::match;
}

MatchResult Matcher::search_literal(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                                    std::size_t& end) const
{
    const Literal& l = *literal_;
    const std::size_t length = l.bytes.size();
    if (offset > n || n - offset < length) return MatchResult::no_match;
    auto found = [&](std::size_t at) {
        start = at;
        end = at + length;
        return MatchResult::match;
    };
#ifdef __SSE2__
    // Either case of a letter is common enough that one byte lets through
    // many false starts: two bytes of the literal are looked at together.
    if (l.fold && length > 1) {
        const std::size_t last = n - length;  // the last place a match may start
        for (std::size_t at = offset; at <= last; ++at) {
            at += skip_to_pair(data + at, n - at, l.rare, l.lower, l.upper, l.rare2, l.lower2, l.upper2);
            if (at > last) break;
            if (same_bytes(data + at, l.bytes, true)) return found(at);
        }
        return MatchResult::no_match;
    }
#endif
    // The rarest byte of a match at or after `offset` stands in [from, limit).
    std::size_t from = offset + l.rare;
    const std::size_t limit = n - length + l.rare + 1;
    while (from < limit) {
        const char* hit = l.lower == l.upper ? static_cast<const char*>(std::memchr(data + from, l.lower, limit - from))
                                             : find_either(data + from, limit - from, l.lower, l.upper);
        if (!hit) return MatchResult::no_match;
        const std::size_t candidate = static_cast<std::size_t>(hit - data) - l.rare;
        if (same_bytes(data + candidate, l.bytes, l.fold)) return found(candidate);
        from = static_cast<std::size_t>(hit - data) + 1;
    }
    return MatchResult::no_match;
}

MatchResult Matcher::search_from_first_byte(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                                            std::size_t& end)
{
    for (std::size_t from = offset; from < n;) {
        const void* hit = std::memchr(data + from, *first_byte_, n - from);
        if (!hit) return MatchResult::no_match;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        const MatchResult r = run(anchored_code_.get(), anchored_jit_, data, n, at);
        if (r != MatchResult::no_match) {
            if (r == MatchResult::match) {
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match_data_.get());
                start = ov[0];
                end = ov[1];
            }
            return r;
        }
        from = at + 1;
    }
    return MatchResult::no_match;
}

MatchResult Matcher::search_buffer(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                                   std::size_t& end)
{
    if (literal_) return search_literal(data, n, offset, start, end);
    if (first_byte_) return search_from_first_byte(data, n, offset, start, end);
    if (!parts_.empty()) return search_parts(data, n, offset, start, end);
    const MatchResult r = run(buffer_code_.get(), buffer_jit_, data, n, offset);
    if (r == MatchResult::match) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match_data_.get());
        start = ov[0];
        end = ov[1];
    }
    return r;
}

}  // namespace program
