// The choice of a way to search a buffer, and each way: the regex engine, the
// linear engine, the literal finder, the prefix search, a required run, or
// alternatives one by one.
#include "scanning/matching/matcher.h"

#include <algorithm>
#include <cstring>

#include "scanning/matching/linear_syntax.h"
#include "scanning/matching/pattern_analysis.h"

namespace program {
namespace {
// A prefix of this many bytes is rare enough in text, whatever its
// letters, for searching for it to beat the regex engine's own scan; so is a
// run of bytes that every match holds, with one uncommon byte in it.
constexpr std::size_t min_prefix = 5;
// How common (byte_finders' commonness) that byte may be: as the letter "m"
// in English text, or rarer.
constexpr int uncommon = 51;
// A run of any length, a single byte even, is found faster than the engines
// scan where it holds a byte as rare as "v" in English text, or rarer (a
// capital, a digit, most punctuation): the lines it stands in are few.
constexpr int rare = 30;

// The run, of those that every match holds, whose rarest byte is the rarest
// (the longer of two alike), where it is rare enough to be worth finding
// first; empty where none is.
std::string rarest_run(const std::vector<std::string>& runs, bool ignore_case)
{
    const std::string* best = nullptr;
    int best_rarity = 0;
    for (const std::string& run : runs) {
        int rarity = 100;
        for (const char c : run) rarity = std::min(rarity, commonness(static_cast<unsigned char>(c), ignore_case));
        // A run of common letters alone (" the ") stands too often to help.
        if (!(rarity <= rare || (rarity <= uncommon && run.size() >= min_prefix))) continue;
        if (!best || rarity < best_rarity || (rarity == best_rarity && run.size() > best->size())) {
            best = &run;
            best_rarity = rarity;
        }
    }
    return best ? *best : std::string();
}
}  // namespace

BufferSearch pick_buffer_search(const PatternFacts& facts, std::optional<BufferSearch> want)
{
    const bool backtracking = !(facts.runs_away && facts.linear);
    auto allowed = [&](BufferSearch way) {
        switch (way) {
        case BufferSearch::regex: return facts.buffer_safe && backtracking;
        case BufferSearch::literal: return facts.buffer_safe && facts.literal.has_value();
        case BufferSearch::prefix:
            return facts.buffer_safe && backtracking &&
                   (facts.rare_first.has_value() || facts.prefix.size() >= min_prefix);
        case BufferSearch::required:
            return facts.buffer_safe && (!facts.required.empty() || !facts.required_group.empty());
        case BufferSearch::alternatives: return facts.buffer_safe && facts.alternatives;
        case BufferSearch::linear: return facts.buffer_safe && facts.linear;
        }
        return false;
    };
    const BufferSearch engine =
        allowed(BufferSearch::linear) && !backtracking ? BufferSearch::linear : BufferSearch::regex;
    if (want) return allowed(*want) ? *want : engine;
    for (const BufferSearch way :
         {BufferSearch::literal, BufferSearch::prefix, BufferSearch::required, BufferSearch::alternatives})
        if (allowed(way)) return way;
    return engine;
}

Expected<Matcher> Matcher::make(std::string_view pattern, bool ignore_case, MatchLimits limits,
                                std::optional<BufferSearch> want, LineMatchKind hits)
{
    PatternReading reading = read_pattern(pattern, ignore_case);
    // Whether the pattern is rejected is the regex engine's word alone; what
    // it takes, the linear engine searches where backtracking could run away,
    // and where the linear engine cannot, the regex engine's search is watched.
    std::optional<LinearRegex> linear;
    if (want == BufferSearch::linear && !reading.runs_away) reading.linear = linear_syntax(pattern, ignore_case);
    if (reading.linear && want != BufferSearch::regex)
        linear = LinearRegex::from_syntax(*reading.linear, RegexMode::line);
    RegexOptions options{.ignore_case = ignore_case,
                         .start_shortcuts = reading.start_shortcuts,
                         .watched = reading.runs_away && !linear};
    auto line = Regex::compile(pattern, RegexMode::line, options);
    if (!line && options.watched) {
        // The callouts make the compiled pattern larger, at times too large.
        options.watched = false;
        line = Regex::compile(pattern, RegexMode::line, options);
    }
    if (!line) return line.error();
    Matcher matcher(std::move(*line), std::move(reading), limits, hits);
    matcher.options_ = options;
    if (linear) {
        matcher.linear_line_ = std::move(linear);
        matcher.way_ = LinearWay{};
    }
    if (!matcher.reading_.buffer_safe) return matcher;
    auto buffer = Regex::compile(pattern, RegexMode::buffer, options);
    if (!buffer) return matcher;
    matcher.buffer_.emplace(std::move(*buffer));
    if (matcher.linear_line_)
        matcher.linear_buffer_ = LinearRegex::from_syntax(*matcher.reading_.linear, RegexMode::buffer);

    const PatternFacts facts = matcher.facts(ignore_case);
    auto way = matcher.build_way(pick_buffer_search(facts, want), facts, pattern, ignore_case, limits);
    matcher.way_ = way ? std::move(*way) : matcher.engine_way();
    return matcher;
}

Matcher::Matcher(Regex line, PatternReading reading, MatchLimits limits, LineMatchKind hits)
    : reading_(std::move(reading)), line_(std::move(line)), engine_(limits), hits_(hits)
{
}

PatternFacts Matcher::facts(bool ignore_case) const
{
    PatternFacts facts;
    facts.buffer_safe = buffer_.has_value();
    facts.runs_away = reading_.runs_away;
    facts.linear = linear_buffer_.has_value();
    if (reading_.literal && !reading_.literal->empty()) {
        facts.literal = reading_.literal;
    } else if (const auto& variants = reading_.case_variants) {
        facts.literal = variants->front();
        if (!ignore_case) facts.case_variants = *variants;  // ignoring case, any one of them serves
    }
    // A first byte that ordinary text seldom holds (a capital, a digit, most
    // punctuation) is found by a vector search far faster than the engine
    // scans for it. The regex engine's own first code unit is no proof: it
    // may stand for both cases of a letter (it makes one of "b|B" or "B?ba").
    constexpr bool as_written = false;  // a capital is rare, its small letter not
    if (const auto first = reading_.first_byte;
        first && *first > ' ' && *first < 0x80 && commonness(*first, as_written) == 0)
        facts.rare_first = first;
    // Five or more bytes that every match starts with are found as a literal
    // is, even where each is a common letter and case is ignored.
    facts.prefix = reading_.prefix;
    facts.required = rarest_run(reading_.required_runs, ignore_case);
    facts.required_group = reading_.required_group;
    const std::size_t alternatives = reading_.alternatives.size();
    facts.alternatives = alternatives >= 2 && alternatives <= 4 && !buffer_->knows_first_code_unit();
    return facts;
}

std::optional<Matcher::Way> Matcher::build_way(BufferSearch search, PatternFacts facts, std::string_view pattern,
                                               bool ignore_case, MatchLimits limits) const
{
    switch (search) {
    case BufferSearch::regex: return RegexWay{};
    case BufferSearch::linear: return LinearWay{};
    case BufferSearch::literal:
        return LiteralWay{LiteralFinder(std::move(*facts.literal), ignore_case, std::move(facts.case_variants))};
    case BufferSearch::prefix: {
        auto anchored = Regex::compile(pattern, RegexMode::anchored, options_);
        if (!anchored) return std::nullopt;
        // The whole prefix narrows the places where the engine is tried.
        std::string bytes =
            facts.prefix.empty() ? std::string(1, static_cast<char>(*facts.rare_first)) : std::move(facts.prefix);
        return PrefixWay{LiteralFinder(std::move(bytes), ignore_case), std::move(*anchored)};
    }
    case BufferSearch::required: {
        if (!facts.required.empty()) return RequiredWay{LiteralFinder(std::move(facts.required), ignore_case), nullptr};
        // The group's literals, searched the fastest way they allow; their
        // hits must be matches of the group, not candidates again.
        auto group = Matcher::make(facts.required_group, ignore_case, limits);
        if (!group || !group->buffer_safe() || group->buffer_search() == BufferSearch::required) return std::nullopt;
        return RequiredWay{std::nullopt, std::make_unique<Matcher>(std::move(*group))};
    }
    case BufferSearch::alternatives: {
        AlternativesWay way;
        for (const auto& alternative : reading_.alternatives) {
            // Each alternative searched the fastest way it allows (a literal by
            // its rare bytes); worth it only where each has a first code unit.
            auto branch = Matcher::make(alternative, ignore_case, limits);
            // A branch's hits must be matches: not the candidates of a required run.
            if (!branch || !branch->buffer_safe() || !branch->buffer_->knows_first_code_unit() ||
                branch->buffer_search() == BufferSearch::required)
                return std::nullopt;
            way.branches.push_back({std::make_unique<Matcher>(std::move(*branch)), false, std::nullopt});
        }
        return way;
    }
    }
    return std::nullopt;
}

Matcher::Way Matcher::engine_way() const
{
    if (linear_buffer_) return LinearWay{};
    return RegexWay{};
}

Expected<bool> Matcher::search_line(const char* line, std::size_t n)
{
    if (linear_line_) return linear_line_->matches(line, n);
    auto found = engine_.find(line_, line, n, 0);
    if (!found) return found.error();
    return found->has_value();
}

Expected<std::optional<Span>> Matcher::find_in_line(const char* line, std::size_t n)
{
    // A literal's leftmost match is its finder's first hit, found by a vector search.
    if (const auto* literal = std::get_if<LiteralWay>(&way_)) return literal->finder.find(line, n, 0);
    if (linear_line_) return linear_line_->find(line, n, 0);
    return engine_.find(line_, line, n, 0);
}

void Matcher::give_up_when(const std::function<bool()>& give_up)
{
    engine_.give_up_when(give_up);
    if (auto* alternatives = std::get_if<AlternativesWay>(&way_))
        for (auto& branch : alternatives->branches) branch.matcher->give_up_when(give_up);
    if (auto* required = std::get_if<RequiredWay>(&way_); required && required->group)
        required->group->give_up_when(give_up);
}

void Matcher::new_buffer()
{
    if (auto* alternatives = std::get_if<AlternativesWay>(&way_)) alternatives->data = nullptr;
    if (auto* required = std::get_if<RequiredWay>(&way_); required && required->group) required->group->new_buffer();
}

std::optional<WatchedBytes> Matcher::watched_bytes() const
{
    // The engines and the alternatives have no one run of bytes (a required
    // run turned over to an engine no longer counts).
    if (const auto* literal = std::get_if<LiteralWay>(&way_)) return literal->finder.watched_bytes();
    if (const auto* prefix = std::get_if<PrefixWay>(&way_)) return prefix->finder.watched_bytes();
    if (const auto* required = std::get_if<RequiredWay>(&way_))
        return required->run ? required->run->watched_bytes() : required->group->watched_bytes();
    return std::nullopt;
}

Expected<std::optional<Hit>> Matcher::search_buffer(const char* data, std::size_t n, std::size_t offset)
{
    auto found = find_in_buffer(data, n, offset);
    if (!found) return found.error();
    if (!found->has_value()) return std::optional<Hit>();
    // A run that every match holds says only that its line may match.
    const bool candidate = std::holds_alternative<RequiredWay>(way_);
    return std::optional<Hit>(Hit{**found, candidate ? LineMatchKind::candidate : hits_});
}

Expected<std::optional<Span>> Matcher::find_in_buffer(const char* data, std::size_t n, std::size_t offset)
{
    // A literal's hits may come once a line: its search goes straight to the finder.
    if (const auto* literal = std::get_if<LiteralWay>(&way_)) return literal->finder.find(data, n, offset);
    auto found = std::visit([&](auto& way) { return find_by(way, data, n, offset); }, way_);
    // A run found that often is no help: an engine takes the rest of the scan.
    if (const auto* required = std::get_if<RequiredWay>(&way_); required && required->too_common()) {
        way_ = engine_way();
        return find_in_buffer(data, n, offset);
    }
    return found;
}

Expected<std::optional<Span>> Matcher::find_by(RegexWay&, const char* data, std::size_t n, std::size_t offset)
{
    return engine_.find(*buffer_, data, n, offset);
}

Expected<std::optional<Span>> Matcher::find_by(LinearWay&, const char* data, std::size_t n, std::size_t offset)
{
    return linear_buffer_->find(data, n, offset);
}

Expected<std::optional<Span>> Matcher::find_by(LiteralWay& way, const char* data, std::size_t n, std::size_t offset)
{
    return way.finder.find(data, n, offset);
}

Expected<std::optional<Span>> Matcher::find_by(PrefixWay& way, const char* data, std::size_t n, std::size_t offset)
{
    for (std::size_t from = offset; from < n;) {
        const auto hit = way.finder.find(data, n, from);
        if (!hit) return std::optional<Span>();
        auto found = engine_.find(way.anchored, data, n, hit->start);
        if (!found || found->has_value()) return found;
        from = hit->start + 1;
    }
    return std::optional<Span>();
}

bool Matcher::RequiredWay::too_common() const
{
    // Checking a candidate line costs about as much as the regex engine's
    // scan of a few hundred bytes: a run found more often than that is no help.
    constexpr std::size_t enough_hits = 256, fewest_bytes_per_hit = 512;
    return hits >= enough_hits && searched < hits * fewest_bytes_per_hit;
}

Expected<std::optional<Span>> Matcher::find_by(RequiredWay& way, const char* data, std::size_t n, std::size_t offset)
{
    std::optional<Span> hit;
    if (way.run) {
        hit = way.run->find(data, n, offset);
    } else {
        auto found = way.group->find_in_buffer(data, n, offset);
        if (!found) return found.error();
        hit = *found;
    }
    way.searched += (hit ? hit->start : n) - offset;
    if (hit) ++way.hits;
    return hit;
}

Expected<std::optional<Span>> Matcher::find_by(AlternativesWay& way, const char* data, std::size_t n,
                                               std::size_t offset)
{
    if (data != way.data || n != way.size || offset < way.offset)
        for (auto& branch : way.branches) branch.searched = false;
    way.data = data;
    way.size = n;
    way.offset = offset;
    const AlternativesWay::Branch* best = nullptr;
    for (auto& branch : way.branches) {
        // A match found earlier still comes first from here if it starts here
        // or later; "none" stays none.
        if (!branch.searched || (branch.next && branch.next->start < offset)) {
            auto found = branch.matcher->find_in_buffer(data, n, offset);
            if (!found) return found.error();
            branch.searched = true;
            branch.next = *found;
        }
        if (branch.next && (!best || branch.next->start < best->next->start)) best = &branch;
    }
    if (!best) return std::optional<Span>();
    return best->next;
}

}  // namespace program
