// The compiled search pattern: PCRE2 over bytes (no UTF mode), ASCII-only
// case folding, JIT where available, and bounded work per match. PCRE2's own
// header stays in the source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// PCRE2's 8-bit types, as its header names them.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

namespace program {

// The bounds that keep one match from running away; at 10^6 an ordinary
// pattern on an ordinary line has more than 20,000 times headroom.
struct MatchLimits {
    std::uint32_t match_limit = 1'000'000;
    std::size_t jit_stack_bytes = 1 << 20;
};

enum class MatchResult { match, no_match, failed };

// How a Matcher searches a buffer of lines; a single line always goes to the
// regex engine. Every way needs a pattern that cannot match a line feed
// (cannot_match_line_feed), and each fast one a guarantee of its own from the
// pattern's text (pattern_analysis.h): without it the pattern takes the regex
// engine.
enum class BufferSearch {
    // The regex engine over the whole buffer.
    regex,
    // Every match is one fixed string of bytes (literal_of, not empty): its
    // rarest bytes are found with a vector search, the rest compared.
    literal,
    // Every match starts with one byte (first_byte_of), one that ordinary text
    // seldom holds: that byte is found with a vector search and the regex
    // engine tried, anchored, at each place it stands.
    first_byte,
    // The pattern is 2 to 4 top-level alternatives (top_level_alternatives),
    // each of which can be searched across a buffer, and the regex engine
    // knows no first byte for the whole: each alternative is searched on its
    // own, the fastest way it allows, and the leftmost match taken. The engine
    // scans for one byte far faster than for a set.
    alternatives,
};

class Matcher {
public:
    // `want`, for tests: that way of searching a buffer where the pattern
    // allows it, the regex engine otherwise; by default the fastest.
    Matcher(std::string_view pattern, bool ignore_case, MatchLimits limits = {},
            std::optional<BufferSearch> want = std::nullopt);
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    bool ok() const { return line_code_ != nullptr; }
    const std::string& error() const { return error_; }  // why the pattern was rejected
    const std::string& failure() const { return failure_; }  // why the last search failed

    // Is there a match anywhere in this one line?
    MatchResult search_line(const char* line, std::size_t n);

    // Whether search_buffer may be used: no match can contain a line feed.
    bool buffer_safe() const { return buffer_code_ != nullptr; }
    BufferSearch buffer_search() const
    {
        return literal_ ? BufferSearch::literal
               : first_byte_ ? BufferSearch::first_byte
               : parts_.empty() ? BufferSearch::regex
                                : BufferSearch::alternatives;
    }
    // The first match at or after `offset` in a buffer of whole lines, with
    // "^" matching at every line start. Only when buffer_safe().
    MatchResult search_buffer(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                              std::size_t& end);
    // Before search_buffer goes over new contents in the same memory.
    void new_buffer();

private:
    // Searches each alternative of `parts_` and takes the leftmost, keeping
    // each one's next match while the same buffer is searched onwards.
    MatchResult search_parts(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                             std::size_t& end);

    struct CodeFree {
        void operator()(pcre2_real_code_8* c) const;
    };
    struct MatchDataFree {
        void operator()(pcre2_real_match_data_8* m) const;
    };
    struct ContextFree {
        void operator()(pcre2_real_match_context_8* c) const;
    };
    struct StackFree {
        void operator()(pcre2_real_jit_stack_8* s) const;
    };

    MatchResult run(pcre2_real_code_8* code, bool jit, const char* data, std::size_t n, std::size_t offset);

    std::unique_ptr<pcre2_real_code_8, CodeFree> line_code_, buffer_code_, anchored_code_;
    bool line_jit_ = false, buffer_jit_ = false, anchored_jit_ = false;
    std::unique_ptr<pcre2_real_match_data_8, MatchDataFree> match_data_;
    std::unique_ptr<pcre2_real_match_context_8, ContextFree> context_;
    std::unique_ptr<pcre2_real_jit_stack_8, StackFree> jit_stack_;
    std::string error_, failure_;

    // BufferSearch::alternatives: each alternative with its next match while
    // the same buffer is searched onwards.
    struct Part {
        std::unique_ptr<Matcher> matcher;
        bool searched = false, found = false;
        std::size_t start = 0, end = 0;
    };
    std::vector<Part> parts_;

    // BufferSearch::literal: the literal's rarest byte (either case of it,
    // when case is ignored; with the next rarest byte, then) found with a
    // vector search, and the bytes around each hit compared. The vector
    // search runs far ahead of the regex engine's own.
    struct Literal {
        std::string bytes;
        bool fold = false;     // ASCII letters match either case
        std::size_t rare = 0;  // where the rarest byte stands in it
        unsigned char lower = 0, upper = 0;  // that byte, in both cases (the same when not a letter)
        std::size_t rare2 = 0;                 // the next rarest, elsewhere in it
        unsigned char lower2 = 0, upper2 = 0;
    };
    std::optional<Literal> literal_;

    // BufferSearch::first_byte: the byte every match starts with; the regex
    // engine is tried, anchored, at each place it stands.
    std::optional<unsigned char> first_byte_;
    MatchResult search_from_first_byte(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                                       std::size_t& end);
    MatchResult search_literal(const char* data, std::size_t n, std::size_t offset, std::size_t& start,
                               std::size_t& end) const;
    const char* parts_data_ = nullptr;  // what the kept matches were found in
    std::size_t parts_size_ = 0, parts_offset_ = 0;
};

}  // namespace program
