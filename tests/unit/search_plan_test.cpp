// The search plan: the road and the way of searching a buffer that a table of
// patterns gets, with punctuation kept and deleted, and every plan a pattern allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/punctuation.h"
#include "scanning/search_plan.h"

namespace program {
namespace {

// Checks what `plan_search` decides for a pattern, and that `every_plan` lists only plans the
// planner would also give on request. Each table row pairs a pattern, the options asked for and
// whether punctuation is deleted with the plan expected; the parameterised test plans the row
// once, then compares the plan and the matchers handed over with it. The second test needs no
// expected values: it feeds each listed plan's road and way back to the planner and looks for the
// same plan. Rows use designated initialisers, so their fields must be named in the order declared
// here.
struct PlanCase {
    const char* name;
    const char* pattern;
    PlanOptions options{};
    // Chooses between a null drop set and the full punctuation set when the row is planned.
    bool punctuation_deleted = false;
    Road road;
    BufferSearch buffer_search;                   // the pattern's matcher's way
    // Left empty, it is an expectation too: the plan must then hold no spaced literal and no
    // spaced matcher may come back.
    std::optional<BufferSearch> spaced_search{};  // the spaced literal's, where there is one
    // Set where the pattern needs a byte that deletion removes: `Mr\.` needs a full stop, which no
    // text has once punctuation is gone. Road and way are still compared for such a row.
    bool matches_nothing = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `PlanCase`; without it a failing row would be shown as raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchPlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(SearchPlanTable, NamesTheRoadAndTheWays)
{
    const PlanCase& c = GetParam();
    // Built for every row, but passed only where punctuation is deleted. Declared before
    // `planned`, it outlives the matchers.
    const DropSet drop(punctuation_set());
    const PlannedSearch planned = plan_search(c.pattern, c.options, c.punctuation_deleted ? &drop : nullptr);
    const SearchPlan& plan = planned.plan;
    EXPECT_EQ(plan.road, c.road);
    EXPECT_EQ(plan.buffer_search, c.buffer_search);
    EXPECT_EQ(plan.spaced_search, c.spaced_search);
    // The literal and its way must be present together or absent together.
    EXPECT_EQ(plan.spaced_literal.has_value(), c.spaced_search.has_value());
    EXPECT_EQ(plan.matches_nothing, c.matches_nothing);
    // The matchers handed over are those the plan names.
    if (planned.matcher) {
        EXPECT_EQ(planned.matcher->buffer_search(), plan.buffer_search);
    }
    // A null matcher becomes `nullopt`, so one comparison covers both presence and way: `Holmes`
    // with punctuation deleted needs a spaced matcher that searches by prefix, and `Holmes` as
    // read needs none.
    EXPECT_EQ(planned.spaced_matcher ? std::optional(planned.spaced_matcher->buffer_search()) : std::nullopt,
              plan.spaced_search);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The last two rows show options overruling the default: `Holmes` alone
// gets `literal_as_read`, yet goes line by line, or across the buffer with the regex engine, when
// asked.
INSTANTIATE_TEST_SUITE_P(Cases, SearchPlanTable,
                         testing::Values(PlanCase{.name = "literal_as_read",
                                                  .pattern = "Holmes",
                                                  .road = Road::literal_as_read,
                                                  .buffer_search = BufferSearch::literal},
                                         // Two ways: the spaced literal's in the bytes as read, the literal's
                                         // own in a piece that had to be normalised (a lone CR in it).
                                         PlanCase{.name = "literal_spaced_without_punctuation",
                                                  .pattern = "Holmes",
                                                  .punctuation_deleted = true,
                                                  .road = Road::literal_as_read,
                                                  .buffer_search = BufferSearch::literal,
                                                  .spaced_search = BufferSearch::prefix},
                                         PlanCase{.name = "literal_holding_a_deleted_byte",
                                                  .pattern = "Mr\\.",
                                                  .punctuation_deleted = true,
                                                  .road = Road::literal_as_read,
                                                  .buffer_search = BufferSearch::literal,
                                                  .matches_nothing = true},
                                         PlanCase{.name = "alternatives_across_the_buffer",
                                                  .pattern = "Holmes|Watson",
                                                  .road = Road::whole_buffer,
                                                  .buffer_search = BufferSearch::alternatives},
                                         PlanCase{.name = "regex_across_the_buffer",
                                                  .pattern = "Sher[a-z]?ock",
                                                  .road = Road::whole_buffer,
                                                  .buffer_search = BufferSearch::prefix},
                                         PlanCase{.name = "line_feed_possible_line_by_line",
                                                  .pattern = "[^x]y",
                                                  .road = Road::line_by_line,
                                                  .buffer_search = BufferSearch::regex},
                                         PlanCase{.name = "rejected_pattern_line_by_line",
                                                  .pattern = "(x",
                                                  .road = Road::line_by_line,
                                                  .buffer_search = BufferSearch::regex},
                                         PlanCase{.name = "asked_for_line_by_line",
                                                  .pattern = "Holmes",
                                                  .options = {.road = Road::line_by_line},
                                                  .road = Road::line_by_line,
                                                  .buffer_search = BufferSearch::literal},
                                         PlanCase{.name = "asked_for_the_regex_engine",
                                                  .pattern = "Holmes",
                                                  .options = {.road = Road::whole_buffer,
                                                              .buffer_search = BufferSearch::regex},
                                                  .road = Road::whole_buffer,
                                                  .buffer_search = BufferSearch::regex}),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// Every plan is one the planner gives when asked for its road and way, and
// the fastest plan is among them.
TEST(SearchPlan, EveryPlanIsOneThePlannerGives)
{
    const DropSet drop(punctuation_set());
    for (const char* pattern : {"Holmes", "Holmes|Watson", "Sher[a-z]?ock", "[^x]y", "Mr\\.", "e"}) {
        // The cast gives both list elements one type; a bare `nullptr` beside `&drop` would not
        // compile.
        for (const DropSet* deleted : {static_cast<const DropSet*>(nullptr), &drop}) {
            const PlanOptions options;
            const std::vector<SearchPlan> plans = every_plan(pattern, options, deleted);
            // With an empty list the loop below would check nothing, so the test stops here.
            ASSERT_FALSE(plans.empty()) << pattern;
            for (const SearchPlan& plan : plans) {
                // A fresh copy for each plan, so one plan's request does not leak into the next.
                PlanOptions asked = options;
                asked.road = plan.road;
                // A request has room for one way while a plan can name two, as with `literal` and
                // `prefix` for `Holmes` without punctuation, so the plan itself says which to ask
                // for.
                asked.buffer_search = plan.finding_search();
                EXPECT_EQ(plan_search(pattern, asked, deleted).plan, plan) << pattern;
            }
            // Planned with the untouched options, so the choice is the planner's own.
            const SearchPlan fastest = plan_search(pattern, options, deleted).plan;
            EXPECT_NE(std::find(plans.begin(), plans.end(), fastest), plans.end()) << pattern;
        }
    }
}

}  // namespace
}  // namespace program
