// The facts drawn from a reading (a literal or its case variants, a rare
// first byte, the rarest required run) and the way they allow.
#include "scanning/matching/way_choice.h"

#include <algorithm>

#include "scanning/bytes/byte_finders.h"

namespace program {
namespace {

// How common (byte_finders' commonness) a byte of a run that every match
// holds may be, in a run of min_prefix bytes or more: as the letter "m" in
// English text, or rarer.
constexpr int uncommon = 51;
// A run of any length, a single byte even, is found faster than the engines
// scan where it holds a byte as rare as "v" in English text, or rarer (a
// capital, a digit, most punctuation): the lines it stands in are few.
constexpr int rare = 30;

// The runs, of those that every match holds, whose rarest byte is rare
// enough to be worth finding first, the rarest first (of two alike, the
// longer); then those of four bytes or more that are not, the same way.
std::vector<std::string> runs_by_rarity(const std::vector<std::string>& runs, bool ignore_case)
{
    struct Run {
        int rarity;
        const std::string* bytes;
    };
    std::vector<Run> rare_enough, others;
    for (const std::string& run : runs) {
        int rarity = 100;
        for (const char c : run) rarity = std::min(rarity, commonness(static_cast<unsigned char>(c), ignore_case));
        // A run of common letters alone (" the ") stands too often to help first.
        if (rarity <= rare || (rarity <= uncommon && run.size() >= min_prefix))
            rare_enough.push_back({rarity, &run});
        else if (run.size() >= 4)
            others.push_back({rarity, &run});
    }
    const auto rarer = [](const Run& a, const Run& b) {
        return a.rarity < b.rarity || (a.rarity == b.rarity && a.bytes->size() > b.bytes->size());
    };
    std::stable_sort(rare_enough.begin(), rare_enough.end(), rarer);
    std::stable_sort(others.begin(), others.end(), rarer);
    std::vector<std::string> ordered;
    if (rare_enough.empty()) return ordered;  // none is worth finding first
    for (const auto* group : {&rare_enough, &others})
        for (const Run& run : *group) ordered.push_back(*run.bytes);
    return ordered;
}

}  // namespace

PatternFacts facts_of(const PatternReading& reading, bool ignore_case, EngineFacts engines)
{
    PatternFacts facts{.reading = reading, .engines = engines};
    if (reading.literal && !reading.literal->empty()) {
        facts.literal = &*reading.literal;
    } else if (const auto& variants = reading.case_variants) {
        facts.literal = &variants->front();
        if (!ignore_case) facts.case_variants = &*variants;  // ignoring case, any one of them serves
    }
    // A first byte that ordinary text seldom holds (a capital, a digit, most
    // punctuation) is found by a vector search far faster than the engine
    // scans for it. The regex engine's own first code unit is no proof: it
    // may stand for both cases of a letter (it makes one of "b|B" or "B?ba").
    constexpr bool as_written = false;  // a capital is rare, its small letter not
    if (const auto first = reading.first_byte;
        first && *first > ' ' && *first < 0x80 && commonness(*first, as_written) == 0)
        facts.rare_first = first;
    if (auto runs = runs_by_rarity(reading.required_runs, ignore_case); !runs.empty()) {
        facts.required = std::move(runs.front());
        facts.later_required.assign(std::make_move_iterator(runs.begin() + 1), std::make_move_iterator(runs.end()));
    }
    const std::size_t alternatives = reading.alternatives.size();
    facts.alternatives = alternatives >= 2 && alternatives <= 4 && !engines.first_code_unit;
    return facts;
}

BufferSearch pick_buffer_search(const PatternFacts& facts, std::optional<BufferSearch> want)
{
    const bool buffer_safe = facts.engines.buffer_safe;
    const bool backtracking = !(facts.reading.runs_away && facts.engines.linear);
    auto allowed = [&](BufferSearch way) {
        switch (way) {
        case BufferSearch::regex: return buffer_safe && backtracking;
        case BufferSearch::literal: return buffer_safe && facts.literal != nullptr;
        case BufferSearch::prefix:
            // Five or more bytes that every match starts with are found as a
            // literal is, even where each is a common letter and case is ignored.
            return buffer_safe && backtracking &&
                   (facts.rare_first.has_value() || facts.reading.prefix.size() >= min_prefix);
        case BufferSearch::required:
            return buffer_safe && (!facts.required.empty() || !facts.reading.required_group.empty());
        case BufferSearch::alternatives: return buffer_safe && facts.alternatives;
        case BufferSearch::linear: return buffer_safe && facts.engines.linear;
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

}  // namespace program
