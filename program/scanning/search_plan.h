// The search plan: how a scan searches its files, decided once from the
// pattern and the options, and the matchers it compiled to decide it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/bytes/drop_set.h"
#include "scanning/scan_options.h"
#include "scanning/matching/matcher.h"
#include "scanning/matching/regex.h"

namespace program {

struct SearchPlan {
    Road road = Road::line_by_line;
    // How the pattern's matcher searches a buffer of lines.
    BufferSearch buffer_search = BufferSearch::regex;
    // On the literal's road with punctuation deleted: the bytes as read are
    // searched for the literal with any run of deleted bytes between its
    // bytes, and each hit is a candidate, checked on its normalised line.
    std::optional<std::string> spaced_literal;
    // How the spaced literal's matcher searches the bytes as read, where there is one.
    std::optional<BufferSearch> spaced_search;
    // The pattern is a literal that holds a deleted byte: no line can match.
    bool matches_nothing = false;

    // The way hits are first looked for on the road: the spaced literal's, else the pattern's.
    BufferSearch finding_search() const { return spaced_search.value_or(buffer_search); }
    bool operator==(const SearchPlan&) const = default;
};

// A plan with the matchers it was made from, for the scan to use.
struct PlannedSearch {
    SearchPlan plan;
    // The pattern: every line it confirms, and the buffers on the road; or
    // why the regex engine rejected it (then every file with lines fails).
    Expected<Matcher> matcher;
    // The plan's spaced literal, which finds candidates in the bytes as read.
    std::optional<Matcher> spaced_matcher;
};

// The plan for `pattern`; `drop` marks the bytes deleted from each line
// before matching (null: none are).
PlannedSearch plan_search(std::string_view pattern, const PlanOptions& options, const DropSet* drop);

// Every plan the pattern allows with these options, each road with each way
// of searching a buffer it can take (the options' own road and way aside).
std::vector<SearchPlan> every_plan(std::string_view pattern, const PlanOptions& options, const DropSet* drop);

}  // namespace program
