// The search plan: the road and the way of searching a buffer that a table of
// patterns gets, with punctuation kept and deleted, and every plan a pattern allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/punctuation.h"
#include "scanning/search_plan.h"

namespace program {
namespace {

struct PlanCase {
    const char* name;
    const char* pattern;
    PlanOptions options;
    Road road;
    BufferSearch buffer_search;
    bool spaced_literal;
    bool matches_nothing;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchPlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(SearchPlanTable, NamesTheRoadAndTheWay)
{
    const PlanCase& c = GetParam();
    const SearchPlan plan = plan_search(c.pattern, c.options, drop_table(punctuation_set()));
    EXPECT_EQ(plan.road, c.road);
    EXPECT_EQ(plan.buffer_search, c.buffer_search);
    EXPECT_EQ(plan.spaced_literal.has_value(), c.spaced_literal);
    EXPECT_EQ(plan.matches_nothing, c.matches_nothing);
}

const PlanOptions kept{.ignore_punctuation = false};
const PlanOptions deleted{.ignore_punctuation = true};

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchPlanTable,
    testing::Values(
        PlanCase{"literal_as_read", "Holmes", kept, Road::literal_as_read, BufferSearch::literal, false, false},
        PlanCase{"literal_spaced_without_punctuation", "Holmes", deleted, Road::literal_as_read, BufferSearch::prefix,
                 true, false},
        PlanCase{"literal_holding_a_deleted_byte", "Mr\\.", deleted, Road::literal_as_read, BufferSearch::literal,
                 false, true},
        PlanCase{"alternatives_across_the_buffer", "Holmes|Watson", kept, Road::whole_buffer,
                 BufferSearch::alternatives, false, false},
        PlanCase{"regex_across_the_buffer", "Sher[a-z]?ock", kept, Road::whole_buffer, BufferSearch::prefix, false,
                 false},
        PlanCase{"line_feed_possible_line_by_line", "[^x]y", kept, Road::line_by_line, BufferSearch::regex, false,
                 false},
        PlanCase{"rejected_pattern_line_by_line", "(x", kept, Road::line_by_line, BufferSearch::regex, false, false},
        PlanCase{"asked_for_line_by_line",
                 "Holmes",
                 {.ignore_punctuation = false, .road = Road::line_by_line},
                 Road::line_by_line,
                 BufferSearch::literal,
                 false,
                 false},
        PlanCase{"asked_for_the_regex_engine",
                 "Holmes",
                 {.ignore_punctuation = false, .road = Road::whole_buffer, .buffer_search = BufferSearch::regex},
                 Road::whole_buffer,
                 BufferSearch::regex,
                 false,
                 false}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// Every plan is one the planner gives when asked for its road and way, and
// the fastest plan is among them.
TEST(SearchPlan, EveryPlanIsOneThePlannerGives)
{
    const DropTable drop = drop_table(punctuation_set());
    for (const char* pattern : {"Holmes", "Holmes|Watson", "Sher[a-z]?ock", "[^x]y", "Mr\\.", "e"}) {
        for (const PlanOptions& options : {kept, deleted}) {
            const std::vector<SearchPlan> plans = every_plan(pattern, options, drop);
            ASSERT_FALSE(plans.empty()) << pattern;
            for (const SearchPlan& plan : plans) {
                PlanOptions asked = options;
                asked.road = plan.road;
                asked.buffer_search = plan.buffer_search;
                EXPECT_EQ(plan_search(pattern, asked, drop), plan) << pattern;
            }
            const SearchPlan fastest = plan_search(pattern, options, drop);
            EXPECT_NE(std::find(plans.begin(), plans.end(), fastest), plans.end()) << pattern;
        }
    }
}

}  // namespace
}  // namespace program
