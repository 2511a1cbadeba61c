// The search pattern, compiled once for a scan, and the way it searches a
// buffer of lines, chosen once from what the pattern's text guarantees.
// Uses the regex engine's wrapper, the pattern analysis and the byte finders:
// this folder, the scan's floor of matching, includes bytes/, core/, setup/,
// PCRE2 and RE2 only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/failure.h"
#include "scanning/bytes/byte_finders.h"
#include "scanning/matching/linear_regex.h"
#include "scanning/matching/match_options.h"
#include "scanning/matching/pattern_analysis.h"
#include "scanning/matching/regex.h"
#include "scanning/bytes/utf8_check.h"

namespace program {

// What a pattern allows, as found before a way is picked: the pattern's
// reading, and what the engines and the byte counts add to it.
struct PatternFacts {
    bool buffer_safe = false;                 // no match can contain a line feed
    std::optional<std::string> literal;       // every match is these bytes (not empty), but for letter case
    std::vector<std::string> case_variants;   // if not empty: every match is exactly one of these
    std::optional<unsigned char> rare_first;  // every match starts with this byte, a rare one
    std::string prefix;                       // every match starts with these bytes, but for letter case
    std::string required;                     // every match holds these bytes (one rare), but for letter case
    std::string required_group;               // every match holds one of this group's literals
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
    candidate,  // the line may match: check it on its normalised form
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
    // lines (candidate: it searches the bytes as read for what the normalised
    // line must match).
    [[nodiscard]] static Expected<Matcher> make(std::string_view pattern, bool ignore_case, MatchLimits limits = {},
                                                std::optional<BufferSearch> want = std::nullopt,
                                                LineMatchKind hits = LineMatchKind::confirmed);
    Matcher(Matcher&&) = default;
    Matcher& operator=(Matcher&&) = default;

    // Is there a match anywhere in this one line? A failure when the regex
    // engine gives up on it (the linear engine never does).
    Expected<bool> search_line(const char* line, std::size_t n);
    // Where the first match in this one line lies: none, or a failure when
    // the regex engine gives up on it.
    Expected<std::optional<Span>> find_in_line(const char* line, std::size_t n);

    // Whether search_buffer may be used: no match can contain a line feed.
    bool buffer_safe() const { return buffer_.has_value(); }
    BufferSearch buffer_search() const { return static_cast<BufferSearch>(way_.index()); }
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
    std::optional<WatchedBytes> watched_bytes() const;

    // What the pattern's text proves, as read when it was compiled.
    const PatternReading& reading() const { return reading_; }

private:
    // Each way of searching a buffer, with what it keeps; the index of each
    // in Way is its BufferSearch.
    struct RegexWay {};
    struct LiteralWay {
        LiteralFinder finder;
    };
    struct PrefixWay {
        LiteralFinder finder;  // the prefix, or its rare first byte
        Regex anchored;        // the pattern, tried where the prefix stands
    };
    struct RequiredWay {
        // The run that every match holds, or a matcher of the group's literals.
        std::optional<LiteralFinder> run;
        std::unique_ptr<Matcher> group;
        // The hits so far, and the bytes searched for them: where hits come
        // too often, an engine takes over.
        std::size_t hits = 0, searched = 0;
        bool too_common() const;
    };
    struct LinearWay {};
    struct AlternativesWay {
        // Each alternative with its next match while the same buffer is searched onwards.
        struct Branch {
            std::unique_ptr<Matcher> matcher;
            bool searched = false;
            std::optional<Span> next;
        };
        std::vector<Branch> branches;
        const char* data = nullptr;  // what the kept matches were found in
        std::size_t size = 0, offset = 0;
    };
    using Way = std::variant<RegexWay, LiteralWay, PrefixWay, RequiredWay, LinearWay, AlternativesWay>;
    template <BufferSearch search, typename W>
    static constexpr bool way_is = std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(search), Way>, W>;
    static_assert(way_is<BufferSearch::regex, RegexWay> && way_is<BufferSearch::literal, LiteralWay> &&
                  way_is<BufferSearch::prefix, PrefixWay> && way_is<BufferSearch::required, RequiredWay> &&
                  way_is<BufferSearch::linear, LinearWay> && way_is<BufferSearch::alternatives, AlternativesWay>);

    Matcher(Regex line, PatternReading reading, MatchLimits limits, LineMatchKind hits);
    // What the reading and the engines allow, for picking a way.
    PatternFacts facts(bool ignore_case) const;
    // The way `search` searches buffers of this pattern, or nullopt where
    // what it needs cannot be built.
    std::optional<Way> build_way(BufferSearch search, PatternFacts facts, std::string_view pattern, bool ignore_case,
                                 MatchLimits limits) const;
    // The engine that takes the whole buffer when a faster way gives up.
    Way engine_way() const;
    // The first match at or after `offset`, by the way this matcher searches
    // buffers, and by each way.
    Expected<std::optional<Span>> find_in_buffer(const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(RegexWay&, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(LiteralWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(PrefixWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(RequiredWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(LinearWay&, const char* data, std::size_t n, std::size_t offset);
    // Searches each alternative and takes the leftmost, keeping each one's
    // next match while the same buffer is searched onwards.
    Expected<std::optional<Span>> find_by(AlternativesWay& way, const char* data, std::size_t n, std::size_t offset);

    PatternReading reading_;
    // The engines: for lines, for buffers where no match can hold a line
    // feed, and the linear engine for both where the pattern may run away
    // and it takes the pattern (or a test asks for it).
    Regex line_;
    std::optional<Regex> buffer_;
    std::optional<LinearRegex> linear_line_, linear_buffer_;
    RegexSearch engine_;
    // How the regex engine compiled it: watched (its searches ask whether to
    // give up) where the pattern may run away and the linear engine does not take it.
    RegexOptions options_;
    LineMatchKind hits_ = LineMatchKind::confirmed;
    Way way_;
};

}  // namespace program
