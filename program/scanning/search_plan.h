// The search plan: how a scan searches its files, decided once from the
// pattern and the options. The one place that reads the pattern for a way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/decode.h"
#include "scanning/matcher.h"
#include "scanning/regex.h"

namespace program {

// The ways a scan matches a file's lines.
enum class Road {
    // A plain literal looked for in the text as read, punctuation and CR LF
    // pairs still in it: only the lines it finds are rewritten for matching
    // and storing. A piece with a lone CR is decoded and goes the next way.
    literal_as_read,
    // A pattern that cannot match a line feed, searched across a buffer of
    // decoded lines, each hit mapped back to its line: one call into the
    // matcher per match rather than per line.
    whole_buffer,
    // Any other pattern: each decoded line matched on its own.
    line_by_line,
};

// What the plan depends on besides the pattern.
struct PlanOptions {
    bool ignore_case = false;
    bool ignore_punctuation = true;
    MatchLimits limits{};
    // For tests: this road, and this way of searching a buffer, where the
    // pattern allows them; by default the fastest that do.
    std::optional<Road> road{};
    std::optional<BufferSearch> buffer_search{};
};

struct SearchPlan {
    Road road = Road::line_by_line;
    // How buffers are searched on the road (for the spaced literal, where there is one).
    BufferSearch buffer_search = BufferSearch::regex;
    // On the literal's road with punctuation deleted: the text as read is
    // searched for the literal with any run of deleted bytes between its
    // bytes, and each hit is a candidate, checked on its rewritten line.
    std::optional<std::string> spaced_literal;
    // The pattern is a literal that holds a deleted byte: no line can match.
    bool matches_nothing = false;
    bool operator==(const SearchPlan&) const = default;
};

// The plan for `pattern`; `drop` marks the bytes deleted with punctuation.
SearchPlan plan_search(std::string_view pattern, const PlanOptions& options, const DropTable& drop);

// Every plan the pattern allows with these options, each road with each way
// of searching a buffer it can take (the options' own road and way aside).
std::vector<SearchPlan> every_plan(std::string_view pattern, const PlanOptions& options, const DropTable& drop);

}  // namespace program
