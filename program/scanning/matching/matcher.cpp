// The pattern compiled and each way of searching a buffer by it: the regex
// engine, the linear engine, the literal finder, the prefix search, a
// required run, or alternatives one by one.
#include "scanning/matching/matcher.h"

#include <algorithm>
#include <cstring>

#include "scanning/matching/linear_syntax.h"
#include "scanning/matching/pattern_analysis.h"

namespace program {
namespace {

// The value `held` holds, taken out of it.
template <typename T>
T take(std::optional<T>& held)
{
    T value = std::move(*held);
    held.reset();
    return value;
}

}  // namespace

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
    matcher.linear_line_ = std::move(linear);
    if (!matcher.reading_.buffer_safe) return matcher;
    BufferEngines engines;
    if (auto buffer = Regex::compile(pattern, RegexMode::buffer, options)) engines.regex.emplace(std::move(*buffer));
    if (!engines.regex) return matcher;
    if (matcher.linear_line_) engines.linear = LinearRegex::from_syntax(*matcher.reading_.linear, RegexMode::buffer);
    matcher.first_code_unit_ = engines.regex->knows_first_code_unit();

    const PatternFacts facts = facts_of(
        matcher.reading_, ignore_case,
        {.buffer_safe = true, .linear = engines.linear.has_value(), .first_code_unit = matcher.first_code_unit_});
    auto way = matcher.build_way(pick_buffer_search(facts, want), facts, engines, pattern, ignore_case, limits);
    if (way) {
        matcher.way_ = std::move(*way);
    } else {
        matcher.way_ = std::visit([](auto&& engine) -> Way { return std::move(engine); }, engines.take());
    }
    return matcher;
}

Matcher::Matcher(Regex line, PatternReading reading, MatchLimits limits, LineMatchKind hits)
    : reading_(std::move(reading)), line_(std::move(line)), engine_(limits), hits_(hits)
{
    if (reading_.chain) chain_.emplace(*reading_.chain);
}

Matcher::EngineWay Matcher::BufferEngines::take()
{
    if (linear) return LinearWay{program::take(linear)};
    return RegexWay{program::take(regex)};
}

BufferSearch Matcher::buffer_search() const
{
    if (const auto* required = way_as<RequiredWay>(); required && required->engine_left > 0)
        return std::holds_alternative<LinearWay>(required->engine) ? BufferSearch::linear : BufferSearch::regex;
    if (way_) return static_cast<BufferSearch>(way_->index());
    return linear_line_ ? BufferSearch::linear : BufferSearch::regex;
}

std::optional<Matcher::Way> Matcher::build_way(BufferSearch search, const PatternFacts& facts, BufferEngines& engines,
                                               std::string_view pattern, bool ignore_case, MatchLimits limits) const
{
    switch (search) {
    case BufferSearch::regex:
        if (!engines.regex) return std::nullopt;
        return RegexWay{take(engines.regex)};
    case BufferSearch::linear:
        if (!engines.linear) return std::nullopt;
        return LinearWay{take(engines.linear)};
    case BufferSearch::literal:
        return LiteralWay{LiteralFinder(*facts.literal, ignore_case,
                                        facts.case_variants ? *facts.case_variants : std::vector<std::string>{})};
    case BufferSearch::prefix: {
        auto anchored = Regex::compile(pattern, RegexMode::anchored, options_);
        if (!anchored) return std::nullopt;
        // The whole prefix narrows the places where the engine is tried.
        const std::string& prefix = facts.reading.prefix;
        std::string bytes = prefix.empty() ? std::string(1, static_cast<char>(*facts.rare_first)) : prefix;
        return PrefixWay{LiteralFinder(std::move(bytes), ignore_case), std::move(*anchored)};
    }
    case BufferSearch::required: {
        if (!facts.required.empty()) {
            std::vector<LiteralFinder> runs;
            runs.emplace_back(facts.required, ignore_case);
            for (const std::string& run : facts.later_required) runs.emplace_back(run, ignore_case);
            return RequiredWay(std::move(runs), nullptr, engines.take());
        }
        // The group's literals, searched the fastest way they allow; their
        // hits must be matches of the group, not candidates again.
        auto group = Matcher::make(facts.reading.required_group, ignore_case, limits);
        if (!group || !group->buffer_safe() || group->buffer_search() == BufferSearch::required) return std::nullopt;
        return RequiredWay({}, std::make_unique<Matcher>(std::move(*group)), engines.take());
    }
    case BufferSearch::alternatives: {
        AlternativesWay way;
        for (const auto& alternative : reading_.alternatives) {
            // Each alternative searched the fastest way it allows (a literal by
            // its rare bytes); worth it only where each has a first code unit.
            auto branch = Matcher::make(alternative, ignore_case, limits);
            // A branch's hits must be matches: not the candidates of a required run.
            if (!branch || !branch->buffer_safe() || !branch->knows_first_code_unit() ||
                branch->buffer_search() == BufferSearch::required)
                return std::nullopt;
            way.branches.push_back({std::make_unique<Matcher>(std::move(*branch)), false, std::nullopt});
        }
        return way;
    }
    }
    return std::nullopt;
}

Expected<bool> Matcher::search_line(const char* line, std::size_t n)
{
    // Literals joined by ".*": a few byte searches answer for the engine.
    if (chain_) return chain_->matches(std::string_view(line, n));
    if (linear_line_) return linear_line_->matches(line, n);
    auto found = engine_.find(line_, line, n, 0);
    if (!found) return found.error();
    return found->has_value();
}

Expected<std::optional<Span>> Matcher::find_in_line(const char* line, std::size_t n)
{
    // A literal's leftmost match is its finder's first hit, found by a vector search.
    if (const auto* literal = way_as<LiteralWay>()) return literal->finder.find(line, n, 0);
    if (linear_line_) return linear_line_->find(line, n, 0);
    return engine_.find(line_, line, n, 0);
}

void Matcher::give_up_when(const std::function<bool()>& give_up)
{
    engine_.give_up_when(give_up);
    if (auto* alternatives = way_as<AlternativesWay>())
        for (auto& branch : alternatives->branches) branch.matcher->give_up_when(give_up);
    if (auto* required = way_as<RequiredWay>(); required && required->group) required->group->give_up_when(give_up);
}

void Matcher::new_buffer()
{
    if (auto* alternatives = way_as<AlternativesWay>()) alternatives->data = nullptr;
    if (auto* required = way_as<RequiredWay>(); required && required->group) required->group->new_buffer();
}

std::optional<WatchedBytes> Matcher::watched_bytes() const
{
    // The engines and the alternatives have no one run of bytes; a required
    // run's count while its engine takes a stretch, since every match holds it.
    if (const auto* literal = way_as<LiteralWay>()) return literal->finder.watched_bytes();
    if (const auto* prefix = way_as<PrefixWay>()) return prefix->finder.watched_bytes();
    if (const auto* required = way_as<RequiredWay>())
        return required->group ? required->group->watched_bytes() : required->current_run().watched_bytes();
    return std::nullopt;
}

Expected<std::optional<Hit>> Matcher::search_buffer(const char* data, std::size_t n, std::size_t offset)
{
    auto found = find_in_buffer(data, n, offset);
    if (!found) return found.error();
    if (!found->has_value()) return std::optional<Hit>();
    // A run that every match holds says only that its line may match.
    const auto* required = way_as<RequiredWay>();
    const bool candidate = required && !required->engine_answered;
    return std::optional<Hit>(Hit{**found, candidate ? LineMatchKind::candidate : hits_});
}

Expected<std::optional<Span>> Matcher::find_in_buffer(const char* data, std::size_t n, std::size_t offset)
{
    // A literal's hits may come once a line: its search goes straight to the finder.
    if (const auto* literal = way_as<LiteralWay>()) return literal->finder.find(data, n, offset);
    return std::visit([&](auto& way) { return find_by(way, data, n, offset); }, *way_);
}

Expected<std::optional<Span>> Matcher::find_by(RegexWay& way, const char* data, std::size_t n, std::size_t offset)
{
    return engine_.find(way.buffer, data, n, offset);
}

Expected<std::optional<Span>> Matcher::find_by(LinearWay& way, const char* data, std::size_t n, std::size_t offset)
{
    return way.buffer.find(data, n, offset);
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
    // scan of a hundred-odd bytes: a run found more often than that is no
    // help (measured on prose whose run stands every 300 bytes: the run's
    // way 26.6 ms, the engine's 31.8 ms).
    constexpr std::size_t enough_hits = 256, fewest_bytes_per_hit = 128;
    return hits >= enough_hits && searched < hits * fewest_bytes_per_hit;
}

Expected<std::optional<Span>> Matcher::find_by(RequiredWay& way, const char* data, std::size_t n, std::size_t offset)
{
    if (way.engine_left > 0) return find_by_engine(way, data, n, offset);
    way.engine_answered = false;
    std::optional<Span> hit;
    if (way.group) {
        auto found = way.group->find_in_buffer(data, n, offset);
        if (!found) return found.error();
        hit = *found;
    } else {
        hit = way.current_run().find(data, n, offset);
    }
    way.searched += (hit ? hit->start : n) - offset;
    if (hit) ++way.hits;
    // A run found that often is no help: the next run is tried, and once
    // every run has been, the engine takes the next stretch.
    if (way.too_common()) {
        way.hits = way.searched = 0;
        if (way.run_tried + 1 < way.runs.size()) {
            ++way.run_tried;
            return find_by(way, data, n, offset);
        }
        way.run_tried = 0;
        way.engine_left = way.next_stretch;
        way.next_stretch *= 2;
        return find_by_engine(way, data, n, offset);
    }
    // Only the bytes searched lately count: files without the run (a tree's
    // logs, its source maps) do not hide the sources full of it after them.
    if (way.searched >= RequiredWay::counted_bytes) way.hits = way.searched = 0;
    return hit;
}

Expected<std::optional<Span>> Matcher::find_by_engine(RequiredWay& way, const char* data, std::size_t n,
                                                      std::size_t offset)
{
    auto found = std::visit([&](auto& engine) { return find_by(engine, data, n, offset); }, way.engine);
    const std::size_t went = (found && *found ? (*found)->end : n) - offset;
    way.engine_left -= std::min(way.engine_left, std::max<std::size_t>(went, 1));
    way.engine_answered = true;
    return found;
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
