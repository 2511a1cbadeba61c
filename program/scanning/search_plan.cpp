// The search plan: the fastest road the pattern's text allows (a literal
// searched as read, a whole buffer, or line by line), learned from the
// pattern analysis and the matchers it compiles and hands over.
#include "scanning/search_plan.h"

#include <algorithm>

namespace program {
namespace {

// `literal` with any run of the dropped bytes allowed between its bytes.
std::string spaced_literal(std::string_view literal, const DropSet& drop)
{
    auto hex = [](unsigned char c) {
        static constexpr char digits[] = "0123456789abcdef";
        return std::string{'\\', 'x', '{', digits[c >> 4], digits[c & 15], '}'};
    };
    std::string dropped = "[";
    for (int c = 0; c < 256; ++c)
        if (drop.drops(static_cast<unsigned char>(c))) dropped += hex(static_cast<unsigned char>(c));
    dropped += "]*+";
    std::string pattern;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (i > 0) pattern += dropped;
        pattern += hex(static_cast<unsigned char>(literal[i]));
    }
    return pattern;
}

}  // namespace

PlannedSearch plan_search(std::string_view pattern, const PlanOptions& options, const DropSet* drop)
{
    SearchPlan plan;
    auto matcher = Matcher::make(pattern, options.ignore_case, options.limits, options.buffer_search);
    // A pattern the regex engine rejects goes line by line, where each file with lines fails.
    const bool buffer_safe = matcher && matcher->buffer_safe();
    // Whether the literal's road can take the pattern, and with what.
    bool as_read = false;
    std::optional<Matcher> spaced_matcher;
    if (const auto literal = matcher ? matcher->reading().literal : std::nullopt) {
        const bool holds_dropped = drop && std::any_of(literal->begin(), literal->end(), [&](char c) {
                                       return drop->drops(static_cast<unsigned char>(c));
                                   });
        if (!drop) {
            as_read = !literal->empty() && literal->find_first_of("\r\n") == std::string::npos && buffer_safe;
        } else if (holds_dropped) {
            plan.matches_nothing = true;
            as_read = true;
        } else if (!literal->empty()) {
            std::string spaced = spaced_literal(*literal, *drop);
            auto spaced_hits = Matcher::make(spaced, options.ignore_case, options.limits, options.buffer_search,
                                             LineMatchKind::candidate);
            if (spaced_hits && spaced_hits->buffer_safe()) {
                as_read = true;
                plan.spaced_literal = std::move(spaced);
                spaced_matcher.emplace(std::move(*spaced_hits));
            }
        }
    }
    // The fastest road the pattern allows; a test may ask for a slower one.
    plan.road = as_read ? Road::literal_as_read : buffer_safe ? Road::whole_buffer : Road::line_by_line;
    if (const auto want = options.road) {
        if (*want == Road::line_by_line || (*want == Road::whole_buffer && buffer_safe) ||
            (*want == Road::literal_as_read && as_read))
            plan.road = *want;
    }
    if (plan.road != Road::literal_as_read) {
        plan.spaced_literal.reset();
        spaced_matcher.reset();
    }
    if (spaced_matcher) {
        plan.spaced_search = spaced_matcher->buffer_search();
        // A way asked for is the spaced literal's; the pattern's matcher, for
        // pieces with a lone CR, keeps its own fastest.
        if (options.buffer_search) matcher = Matcher::make(pattern, options.ignore_case, options.limits);
    }
    if (matcher) plan.buffer_search = matcher->buffer_search();
    return {std::move(plan), std::move(matcher), std::move(spaced_matcher)};
}

std::vector<SearchPlan> every_plan(std::string_view pattern, const PlanOptions& options, const DropSet* drop)
{
    std::vector<SearchPlan> plans;
    for (const Road road : {Road::literal_as_read, Road::whole_buffer, Road::line_by_line}) {
        for (const BufferSearch search : {BufferSearch::regex, BufferSearch::linear, BufferSearch::literal,
                                          BufferSearch::alternatives, BufferSearch::prefix, BufferSearch::required}) {
            PlanOptions o = options;
            o.road = road;
            o.buffer_search = search;
            const SearchPlan plan = plan_search(pattern, o, drop).plan;
            // Line by line no buffer is searched: one plan for each engine
            // that can match the lines, not one per way.
            const bool engine = search == BufferSearch::regex || search == BufferSearch::linear;
            const bool taken =
                road == Road::line_by_line ? engine && plan.buffer_search == search : plan.finding_search() == search;
            if (plan.road == road && taken) plans.push_back(plan);
        }
    }
    return plans;
}

}  // namespace program
