// The choice of a way to search a buffer, and each way: the regex engine, the
// linear engine, the literal finder, the prefix search, a required run, or
// alternatives one by one.
#include "scanning/matcher.h"

#include <algorithm>
#include <cstring>

#include "scanning/pattern_analysis.h"

namespace program {
namespace {
// A prefix of this many bytes is rare enough in text, whatever its
// letters, for searching for it to beat the regex engine's own scan; so is a
// run of bytes that every match holds, with one uncommon byte in it.
constexpr std::size_t min_prefix = 5;
// How common (byte_finders' commonness) that byte may be: as the letter "m"
// in English text, or rarer.
constexpr int uncommon = 51;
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
            return facts.buffer_safe && (facts.required.size() >= min_prefix || !facts.required_group.empty());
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
    // Whether the pattern is rejected is the regex engine's word alone; what
    // it takes, the linear engine searches where backtracking could run away,
    // and where the linear engine cannot, the regex engine's search is watched.
    const bool runs_away = may_run_away(pattern);
    std::optional<LinearRegex> linear;
    if ((runs_away && want != BufferSearch::regex) || want == BufferSearch::linear)
        linear = LinearRegex::compile(pattern, ignore_case, RegexMode::line);
    bool watched = runs_away && !linear;
    auto line = Regex::compile(pattern, ignore_case, RegexMode::line, watched);
    if (!line && watched) {
        // The callouts make the compiled pattern larger, at times too large.
        watched = false;
        line = Regex::compile(pattern, ignore_case, RegexMode::line);
    }
    if (!line) return line.error();
    Matcher matcher(std::move(*line), limits, hits);
    matcher.watched_ = watched;
    if (linear) {
        matcher.linear_line_ = std::move(linear);
        matcher.search_ = BufferSearch::linear;
    }
    matcher.choose_buffer_search(pattern, ignore_case, limits, want, runs_away);
    return matcher;
}

Matcher::Matcher(Regex line, MatchLimits limits, LineMatchKind hits)
    : line_(std::move(line)), engine_(limits), hits_(hits)
{
}

void Matcher::choose_buffer_search(std::string_view pattern, bool ignore_case, MatchLimits limits,
                                   std::optional<BufferSearch> want, bool runs_away)
{
    if (!cannot_match_line_feed(pattern)) return;
    auto buffer = Regex::compile(pattern, ignore_case, RegexMode::buffer, watched_);
    if (!buffer) return;
    buffer_.emplace(std::move(*buffer));
    if (linear_line_) linear_buffer_ = LinearRegex::compile(pattern, ignore_case, RegexMode::buffer);

    PatternFacts facts;
    facts.buffer_safe = true;
    facts.runs_away = runs_away;
    facts.linear = linear_buffer_.has_value();
    if (auto literal = literal_of(pattern); literal && !literal->empty()) {
        facts.literal = std::move(literal);
    } else if (auto variants = case_variants_of(pattern)) {
        facts.literal = variants->front();
        if (!ignore_case) facts.case_variants = std::move(*variants);  // ignoring case, any one of them serves
    }
    // A first byte that ordinary text seldom holds (a capital, a digit, most
    // punctuation) is found by a vector search far faster than the engine
    // scans for it. The regex engine's own first code unit is no proof: it
    // may stand for both cases of a letter (it makes one of "b|B" or "B?ba").
    if (const auto first = first_byte_of(pattern, ignore_case);
        first && *first > ' ' && *first < 0x80 && commonness(*first, false) == 0)
        facts.rare_first = first;
    // Five or more bytes that every match starts with are found as a literal
    // is, even where each is a common letter and case is ignored.
    facts.prefix = literal_prefix_of(pattern);
    // A run of common letters alone (" the ") stands too often to help.
    if (auto run = required_literal_of(pattern); std::any_of(run.begin(), run.end(), [&](char c) {
            return commonness(static_cast<unsigned char>(c), ignore_case) <= uncommon;
        }))
        facts.required = std::move(run);
    facts.required_group = required_group_of(pattern);
    const auto alternatives = top_level_alternatives(pattern);
    facts.alternatives = alternatives.size() >= 2 && alternatives.size() <= 4 && !buffer_->knows_first_code_unit();

    search_ = pick_buffer_search(facts, want);
    switch (search_) {
    case BufferSearch::regex: break;
    case BufferSearch::linear: break;
    case BufferSearch::literal:
        finder_.emplace(std::move(*facts.literal), ignore_case, std::move(facts.case_variants));
        break;
    case BufferSearch::prefix:
        if (auto anchored = Regex::compile(pattern, ignore_case, RegexMode::anchored, watched_)) {
            anchored_.emplace(std::move(*anchored));
            // The whole prefix narrows the places where the engine is tried.
            finder_.emplace(facts.prefix.empty() ? std::string(1, static_cast<char>(*facts.rare_first)) : facts.prefix,
                            ignore_case);
        } else {
            search_ = engine_way();
        }
        break;
    case BufferSearch::required:
        if (facts.required.size() >= min_prefix) {
            finder_.emplace(std::move(facts.required), ignore_case);
            break;
        }
        // The group's literals, searched the fastest way they allow; their
        // hits must be matches of the group, not candidates again.
        if (auto group = Matcher::make(facts.required_group, ignore_case, limits);
            group && group->buffer_safe() && group->search_ != BufferSearch::required) {
            required_group_ = std::make_unique<Matcher>(std::move(*group));
        } else {
            search_ = engine_way();
        }
        break;
    case BufferSearch::alternatives:
        for (const auto alternative : alternatives) {
            // Each alternative searched the fastest way it allows (a literal by
            // its rare bytes); worth it only where each has a first code unit.
            auto part = Matcher::make(alternative, ignore_case, limits);
            // A part's hits must be matches: not the candidates of a required run.
            if (!part || !part->buffer_safe() || !part->buffer_->knows_first_code_unit() ||
                part->search_ == BufferSearch::required) {
                parts_.clear();
                search_ = engine_way();
                break;
            }
            parts_.push_back(Part{std::make_unique<Matcher>(std::move(*part)), false, std::nullopt});
        }
        break;
    }
}

Expected<bool> Matcher::search_line(const char* line, std::size_t n)
{
    if (linear_line_) return linear_line_->matches(line, n);
    auto found = engine_.find(line_, line, n, 0);
    if (!found) return found.error();
    return found->has_value();
}

void Matcher::give_up_when(const std::function<bool()>& give_up)
{
    engine_.give_up_when(give_up);
    for (Part& part : parts_) part.matcher->give_up_when(give_up);
    if (required_group_) required_group_->give_up_when(give_up);
}

void Matcher::new_buffer()
{
    parts_data_ = nullptr;
    if (required_group_) required_group_->new_buffer();
}

std::optional<WatchedBytes> Matcher::hit_bytes() const
{
    // The engines and the alternatives have no one run of bytes (a required
    // run turned over to an engine no longer counts).
    if (search_ == BufferSearch::regex || search_ == BufferSearch::linear || search_ == BufferSearch::alternatives)
        return std::nullopt;
    if (required_group_) return required_group_->hit_bytes();
    const auto [lower, upper] = finder_->rare_bytes();
    return WatchedBytes{lower, upper};
}

Expected<std::optional<Span>> Matcher::search_parts(const char* data, std::size_t n, std::size_t offset)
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
        if (!part.searched || (part.next && part.next->start < offset)) {
            auto found = part.matcher->find_in_buffer(data, n, offset);
            if (!found) return found.error();
            part.searched = true;
            part.next = *found;
        }
        if (part.next && (!best || part.next->start < best->next->start)) best = &part;
    }
    if (!best) return std::optional<Span>();
    return best->next;
}

Expected<std::optional<Span>> Matcher::search_from_prefix(const char* data, std::size_t n, std::size_t offset)
{
    for (std::size_t from = offset; from < n;) {
        const auto hit = finder_->find(data, n, from);
        if (!hit) return std::optional<Span>();
        const std::size_t at = hit->start;
        auto found = engine_.find(*anchored_, data, n, at);
        if (!found || found->has_value()) return found;
        from = at + 1;
    }
    return std::optional<Span>();
}

Expected<std::optional<Hit>> Matcher::search_buffer(const char* data, std::size_t n, std::size_t offset)
{
    auto found = find_in_buffer(data, n, offset);
    if (!found) return found.error();
    if (!found->has_value()) return std::optional<Hit>();
    // A run that every match holds says only that its line may match.
    return std::optional<Hit>(Hit{**found, search_ == BufferSearch::required ? LineMatchKind::candidate : hits_});
}

Expected<std::optional<Span>> Matcher::find_in_buffer(const char* data, std::size_t n, std::size_t offset)
{
    switch (search_) {
    case BufferSearch::literal: return finder_->find(data, n, offset);
    case BufferSearch::prefix: return search_from_prefix(data, n, offset);
    case BufferSearch::required: {
        std::optional<Span> hit;
        if (finder_) {
            hit = finder_->find(data, n, offset);
        } else {
            auto found = required_group_->find_in_buffer(data, n, offset);
            if (!found) return found.error();
            hit = *found;
        }
        required_searched_ += (hit ? hit->start : n) - offset;
        // Checking a candidate line costs about as much as the regex engine's
        // scan of a few hundred bytes: a run found more often than that is no help.
        constexpr std::size_t enough_hits = 256, fewest_bytes_per_hit = 512;
        if (hit && ++required_hits_ >= enough_hits && required_searched_ < required_hits_ * fewest_bytes_per_hit) {
            search_ = engine_way();
            return find_in_buffer(data, n, offset);
        }
        return hit;
    }
    case BufferSearch::alternatives: return search_parts(data, n, offset);
    case BufferSearch::linear: return linear_buffer_->find(data, n, offset);
    case BufferSearch::regex: break;
    }
    return engine_.find(*buffer_, data, n, offset);
}

}  // namespace program
