// The search pattern, compiled once for a scan, and the way it searches a
// buffer of lines, chosen once from what the pattern's text guarantees.
// Uses the regex engine's wrapper, the pattern analysis and the byte finders.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "scanning/byte_finders.h"
#include "scanning/linear_regex.h"
#include "scanning/regex.h"
#include "scanning/utf8_check.h"

namespace program {

// How a Matcher searches a buffer of lines; a single line goes to the regex
// engine, or to the linear engine where that is the way. Every way needs a
// pattern that cannot match a line feed (cannot_match_line_feed), and each
// fast one a guarantee of its own from the pattern's text
// (pattern_analysis.h): without it the pattern takes an engine.
enum class BufferSearch {
    // The regex engine over the whole buffer.
    regex,
    // Every match is one fixed string of bytes (literal_of, not empty), or
    // one of a few that differ only in letter case (case_variants_of): the
    // rarest bytes are found with a vector search, the rest compared.
    literal,
    // Every match starts with known bytes (literal_prefix_of): a byte that
    // ordinary text seldom holds (first_byte_of), or five bytes or more.
    // They are found as a literal is, and the regex engine tried, anchored,
    // at each place they stand.
    prefix,
    // Every match holds a known run of five bytes or more
    // (required_literal_of), one of them no commoner than "m" in English
    // text, or one of the literals of a group that every match passes
    // through (required_group_of): the run is found as a literal is (the
    // group's literals by a matcher of their own), and each line it stands
    // in is a candidate that the whole pattern must match.
    // Where the run stands in line after line, the matcher turns to the
    // regex engine for the rest of the scan.
    required,
    // The linear-time engine over the whole buffer: for a pattern on which
    // the regex engine could backtrack without bound (may_run_away), where
    // the linear engine takes it (linear_syntax). Searched line by line, such
    // a pattern's lines go to the linear engine too.
    linear,
    // The pattern is 2 to 4 top-level alternatives (top_level_alternatives),
    // each of which can be searched across a buffer, and the regex engine
    // knows no first code unit for the whole: each alternative is searched on
    // its own, the fastest way it allows, and the leftmost match taken. The
    // engine scans for one byte far faster than for a set.
    alternatives,
};

// What a pattern allows, as found before a way is picked.
struct PatternFacts {
    bool buffer_safe = false;                 // no match can contain a line feed
    std::optional<std::string> literal;       // every match is these bytes (not empty), but for letter case
    std::vector<std::string> case_variants;   // if not empty: every match is exactly one of these
    std::optional<unsigned char> rare_first;  // every match starts with this byte, a rare one
    std::string prefix;                       // every match starts with these bytes, but for letter case
    std::string required;                     // every match holds these bytes, but for letter case
    std::string_view required_group;          // every match holds one of this group's literals
    bool alternatives = false;                // 2 to 4 alternatives, each searchable alone, no first code unit known
    bool runs_away = false;                   // the regex engine could backtrack without bound (may_run_away)
    bool linear = false;                      // the linear engine took the pattern
};

// The fastest way that the facts allow, or `want` where they allow it (for
// tests); the linear or the regex engine where nothing faster is allowed. A
// pattern that may run away is never searched by backtracking where the
// linear engine takes it: not by the regex engine, nor from a prefix.
BufferSearch pick_buffer_search(const PatternFacts& facts, std::optional<BufferSearch> want);

// What a hit in a buffer says of its line.
enum class LineMatchKind {
    confirmed,  // the line matches, where the hit lies inside it
    candidate,  // the line may match: check it on its rewritten form
};

// A hit of a buffer search: where it lies, and what it says of its line.
struct Hit {
    Span span;
    LineMatchKind kind = LineMatchKind::confirmed;
    bool operator==(const Hit&) const = default;
};

class Matcher {
public:
    // The pattern compiled, with its way of searching a buffer chosen; or why
    // the regex engine rejected it. `want`: this way where the pattern allows
    // it (for tests). `hits`: what this matcher's buffer hits say of their
    // lines (candidate: it searches the text as read for what the rewritten
    // line must match).
    [[nodiscard]] static Expected<Matcher> make(std::string_view pattern, bool ignore_case, MatchLimits limits = {},
                                                std::optional<BufferSearch> want = std::nullopt,
                                                LineMatchKind hits = LineMatchKind::confirmed);
    Matcher(Matcher&&) = default;
    Matcher& operator=(Matcher&&) = default;

    // Is there a match anywhere in this one line? A failure when the regex
    // engine gives up on it (the linear engine never does).
    Expected<bool> search_line(const char* line, std::size_t n);

    // Whether search_buffer may be used: no match can contain a line feed.
    bool buffer_safe() const { return buffer_.has_value(); }
    BufferSearch buffer_search() const { return search_; }
    // The first hit at or after `offset` in a buffer of whole lines, with
    // "^" matching at every line start. Only when buffer_safe().
    Expected<std::optional<Hit>> search_buffer(const char* data, std::size_t n, std::size_t offset);
    // What a watched search asks now and then, inside a call into the regex
    // engine: true ends it with gave_up_reason (RegexSearch::give_up_when).
    void give_up_when(const std::function<bool()>& give_up);
    // Before search_buffer goes over new contents in the same memory.
    void new_buffer();
    // Bytes of which every hit of search_buffer holds one, where the way it
    // searches knows them: lines without either need no searching.
    std::optional<WatchedBytes> hit_bytes() const;

private:
    Matcher(Regex line, MatchLimits limits, LineMatchKind hits);
    // Compiles what searching buffers needs and picks the way.
    void choose_buffer_search(std::string_view pattern, bool ignore_case, MatchLimits limits,
                              std::optional<BufferSearch> want, bool runs_away);
    // The engine that takes the whole buffer when a faster way gives up.
    BufferSearch engine_way() const { return linear_buffer_ ? BufferSearch::linear : BufferSearch::regex; }
    // The first match at or after `offset`, by the way this matcher searches buffers.
    Expected<std::optional<Span>> find_in_buffer(const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> search_from_prefix(const char* data, std::size_t n, std::size_t offset);
    // Searches each alternative and takes the leftmost, keeping each one's
    // next match while the same buffer is searched onwards.
    Expected<std::optional<Span>> search_parts(const char* data, std::size_t n, std::size_t offset);

    Regex line_;
    std::optional<Regex> buffer_, anchored_;
    // The linear engine, for lines and for buffers, where it takes the pattern
    // and the pattern may run away (or a test asks for it).
    std::optional<LinearRegex> linear_line_, linear_buffer_;
    RegexSearch engine_;
    // The regex engine's searches ask whether to give up: the pattern may run
    // away, and the linear engine does not take it.
    bool watched_ = false;
    BufferSearch search_ = BufferSearch::regex;
    LineMatchKind hits_ = LineMatchKind::confirmed;

    // The bytes that BufferSearch::literal, ::prefix and ::required look for:
    // the literal, the prefix, or the required run.
    std::optional<LiteralFinder> finder_;
    // BufferSearch::required without a run: the group's literals.
    std::unique_ptr<Matcher> required_group_;
    // BufferSearch::required: the run's hits so far, and the bytes searched
    // for them; where hits come too often, an engine takes over.
    std::size_t required_hits_ = 0, required_searched_ = 0;

    // BufferSearch::alternatives: each alternative with its next match while
    // the same buffer is searched onwards.
    struct Part {
        std::unique_ptr<Matcher> matcher;
        bool searched = false;
        std::optional<Span> next;
    };
    std::vector<Part> parts_;
    const char* parts_data_ = nullptr;  // what the kept matches were found in
    std::size_t parts_size_ = 0, parts_offset_ = 0;
};

}  // namespace program
