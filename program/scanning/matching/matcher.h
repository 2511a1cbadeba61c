// The search pattern, compiled once for a scan, and the way it searches a
// buffer of lines (chosen by way_choice.h), each way with what it searches by.
// Uses the regex engines' wrappers, the pattern's reading and the byte finders:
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
#include "scanning/matching/way_choice.h"
#include "scanning/bytes/kernel_types.h"

namespace program {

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
    bool buffer_safe() const { return way_.has_value(); }
    // How it searches a buffer; where it searches none, the engine that takes its lines.
    BufferSearch buffer_search() const;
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
    // Whether the regex engine knows one first code unit of every match in a buffer.
    bool knows_first_code_unit() const { return first_code_unit_; }

private:
    // Each way of searching a buffer, with what it keeps; the index of each
    // in Way is its BufferSearch. The engines' ways hold their engine.
    struct RegexWay {
        Regex buffer;  // "^" matches at every line start
    };
    struct LinearWay {
        LinearRegex buffer;
    };
    // The engine that takes the whole buffer when a faster way gives up: the
    // linear one where it took the pattern.
    using EngineWay = std::variant<RegexWay, LinearWay>;
    struct LiteralWay {
        LiteralFinder finder;
    };
    struct PrefixWay {
        LiteralFinder finder;  // the prefix, or its rare first byte
        Regex anchored;        // the pattern, tried where the prefix stands
    };
    struct RequiredWay {
        RequiredWay(std::vector<LiteralFinder> runs, std::unique_ptr<Matcher> group, EngineWay engine)
            : runs(std::move(runs)), group(std::move(group)), engine(std::move(engine))
        {
        }

        // The runs that every match holds, rarest first, each tried in turn
        // where the one before it is found too often (the first, "import", on
        // sources full of it; the next, "react", standing on few lines); or,
        // with none, a matcher of the group's literals.
        std::vector<LiteralFinder> runs;
        std::unique_ptr<Matcher> group;
        std::size_t run_tried = 0;  // the run searched now
        // The hits so far, and the bytes searched for them: where hits of
        // every run come too often, `engine` takes over for a stretch of
        // bytes, twice as long each time, and then the runs are tried again
        // (the files of a tree differ: small sources full of a run, then a
        // bundle without).
        std::size_t hits = 0, searched = 0;
        static constexpr std::size_t counted_bytes = 64 << 10;  // searched, before the count starts again
        EngineWay engine;
        std::size_t engine_left = 0;  // bytes the engine searches before the run's next try
        std::size_t next_stretch = std::size_t{1} << 20;
        bool engine_answered = false;  // the last hit is the engine's, a match
        bool too_common() const;
        const LiteralFinder& current_run() const { return runs[run_tried]; }
    };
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

    // The pattern compiled for buffers by each engine that took it, until a way takes them.
    struct BufferEngines {
        std::optional<Regex> regex;
        std::optional<LinearRegex> linear;
        // The engine's way, which takes it from here.
        EngineWay take();
    };

    Matcher(Regex line, PatternReading reading, MatchLimits limits, LineMatchKind hits);
    // The way, where it is a W; null where it is another, or there is none.
    template <typename W>
    W* way_as()
    {
        return way_ ? std::get_if<W>(&*way_) : nullptr;
    }
    template <typename W>
    const W* way_as() const
    {
        return way_ ? std::get_if<W>(&*way_) : nullptr;
    }
    // The way `search` searches buffers of this pattern, taking from
    // `engines` what it searches by; nullopt where what it needs cannot be built.
    std::optional<Way> build_way(BufferSearch search, const PatternFacts& facts, BufferEngines& engines,
                                 std::string_view pattern, bool ignore_case, MatchLimits limits) const;
    // The first match at or after `offset`, by the way this matcher searches
    // buffers, and by each way.
    Expected<std::optional<Span>> find_in_buffer(const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(RegexWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(LiteralWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(PrefixWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(RequiredWay& way, const char* data, std::size_t n, std::size_t offset);
    // The required run's engine, for the stretch it takes.
    Expected<std::optional<Span>> find_by_engine(RequiredWay& way, const char* data, std::size_t n, std::size_t offset);
    Expected<std::optional<Span>> find_by(LinearWay& way, const char* data, std::size_t n, std::size_t offset);
    // Searches each alternative and takes the leftmost, keeping each one's
    // next match while the same buffer is searched onwards.
    Expected<std::optional<Span>> find_by(AlternativesWay& way, const char* data, std::size_t n, std::size_t offset);

    PatternReading reading_;
    // The engines for lines: the regex engine's always, and the linear
    // engine's where the pattern may run away and it takes the pattern (or a
    // test asks for it). Buffers are searched by the way.
    Regex line_;
    std::optional<LinearRegex> linear_line_;
    // Literals joined by ".*": a few byte searches answer for the engines on a line.
    std::optional<LiteralChain> chain_;
    RegexSearch engine_;
    // How the regex engine compiled it: watched (its searches ask whether to
    // give up) where the pattern may run away and the linear engine does not take it.
    RegexOptions options_;
    LineMatchKind hits_ = LineMatchKind::confirmed;
    bool first_code_unit_ = false;  // the regex engine knows one first code unit of every match in a buffer
    std::optional<Way> way_;        // none where a match may hold a line feed
};

}  // namespace program
