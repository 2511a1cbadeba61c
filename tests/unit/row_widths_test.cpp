// Sharing a row's width and flowing it onto lines: tables of rows and widths
// with their stated answers, and the promises that hold over random rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>

#include "core/row_widths.h"

namespace program {

// Read by GoogleTest where a flow differs: found beside RowPlace.
void PrintTo(const RowPlace& p, std::ostream* os)
{
    *os << "line " << p.line << ": " << p.width;
}

namespace {

struct RowCase {
    const char* name;
    std::vector<RowControl> controls;
    int width;
    std::vector<int> expected;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowWidthTable : public testing::TestWithParam<RowCase> {};

TEST_P(RowWidthTable, SharesTheWidth)
{
    EXPECT_EQ(share_row_width(GetParam().controls, GetParam().width), GetParam().expected);
}

// A label (100), a text field (best 80, usable 40), a check box (150) and a
// list (best 300, usable 60), none drawn narrower than 40 but the field (30).
const std::vector<RowControl> form{{100, 100, 40}, {80, 40, 30}, {150, 150, 40}, {300, 60, 40}};

INSTANTIATE_TEST_SUITE_P(
    Cases, RowWidthTable,
    testing::Values(RowCase{"no_controls", {}, 100, {}},
                    RowCase{"equal_shares_where_the_widest_fits_everywhere", form, 1200, {300, 300, 300, 300}},
                    RowCase{"equal_shares_with_pixels_left_over_going_first", form, 1202, {301, 301, 300, 300}},
                    RowCase{"below_equal_shares_the_narrow_ones_stay_level", form, 1000, {234, 233, 233, 300}},
                    RowCase{"level_above_a_best_width_the_wider_keeps_its_best", form, 700, {125, 125, 150, 300}},
                    RowCase{"every_best_width_exactly", form, 630, {100, 80, 150, 300}},
                    RowCase{"the_list_gives_up_width_first", form, 530, {100, 80, 150, 200}},
                    RowCase{"then_both_flexible_ones_at_one_level", form, 380, {100, 65, 150, 65}},
                    RowCase{"every_usable_width_exactly", form, 350, {100, 40, 150, 60}},
                    RowCase{"narrower_still_every_one_gives_up_the_widest_first", form, 175, {45, 40, 45, 45}},
                    RowCase{"every_least_width_exactly", form, 150, {40, 30, 40, 40}},
                    RowCase{"below_the_least_widths_they_stay", form, 100, {40, 30, 40, 40}},
                    RowCase{"a_negative_width_is_nothing", form, -20, {40, 30, 40, 40}},
                    RowCase{"usable_above_best_counts_as_best", {{50, 90, 0}, {50, 10, 0}}, 70, {50, 20}},
                    RowCase{"least_above_usable_counts_as_usable", {{50, 10, 30}, {50, 50, 0}}, 55, {10, 45}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Over random rows and widths: the widths fill the row exactly while the least
// widths fit, keep every best width while they all fit, keep every usable width
// while those fit, never go below a least width, and never take width from a
// control that cannot give it up before the others.
TEST(RowWidths, PromisesHoldForRandomRows)
{
    std::mt19937 random(20261215);
    for (int round = 0; round < 5000; ++round) {
        std::vector<RowControl> controls(std::uniform_int_distribution(1, 12)(random));
        for (RowControl& c : controls) {
            c.best = std::uniform_int_distribution(0, 400)(random);
            c.usable =
                std::bernoulli_distribution(0.3)(random) ? std::uniform_int_distribution(0, c.best)(random) : c.best;
            c.least = std::uniform_int_distribution(0, c.usable)(random);
        }
        const int best_total =
            std::accumulate(controls.begin(), controls.end(), 0, [](int s, const RowControl& c) { return s + c.best; });
        const int usable_total = std::accumulate(controls.begin(), controls.end(), 0,
                                                 [](int s, const RowControl& c) { return s + c.usable; });
        const int least_total = std::accumulate(controls.begin(), controls.end(), 0,
                                                [](int s, const RowControl& c) { return s + c.least; });
        const int width = std::uniform_int_distribution(-5, best_total * 2 + 10)(random);
        const std::vector<int> widths = share_row_width(controls, width);
        SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(width));

        ASSERT_EQ(widths.size(), controls.size());
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), std::max(width, least_total));
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_GE(widths[i], controls[i].least) << "control " << i;
            if (width >= best_total) {
                EXPECT_GE(widths[i], controls[i].best) << "control " << i;
            }
            if (width >= usable_total) {
                EXPECT_GE(widths[i], controls[i].usable) << "control " << i;
            }
            if (width < best_total) {
                EXPECT_LE(widths[i], controls[i].best) << "control " << i;
            }
            if (width >= usable_total && width < best_total && controls[i].usable == controls[i].best) {
                EXPECT_EQ(widths[i], controls[i].best) << "a fixed control gave up width, control " << i;
            }
        }
        // Where there is room to spare, no two controls above their best differ by more than a pixel.
        if (width >= best_total) {
            int low = width, high = 0;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                if (widths[i] > controls[i].best) {
                    low = std::min(low, widths[i]);
                    high = std::max(high, widths[i]);
                }
            }
            if (high > 0) {
                EXPECT_LE(high - low, 1);
            }
        }
    }
}

struct FlowCase {
    const char* name;
    std::vector<RowControl> controls;
    int width;
    std::vector<RowPlace> expected;
};

void PrintTo(const FlowCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlowTable : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowTable, FlowsOntoLines)
{
    const std::vector<int> borders(GetParam().controls.size(), 10);
    EXPECT_EQ(flow_row(GetParam().controls, borders, GetParam().width), GetParam().expected);
}

// Six controls of 100 px but the fourth (200), each with 10 px of border.
const std::vector<RowControl> six{{100, 100, 40}, {100, 40, 30},  {100, 100, 40},
                                  {200, 60, 40},  {100, 100, 40}, {100, 100, 40}};

INSTANTIATE_TEST_SUITE_P(Cases, FlowTable,
                         testing::Values(FlowCase{"no_controls", {}, 100, {}},
                                         FlowCase{"one_line_while_every_best_width_fits",
                                                  six,
                                                  760,
                                                  {{0, 100}, {0, 100}, {0, 100}, {0, 200}, {0, 100}, {0, 100}}},
                                         FlowCase{"one_line_with_room_to_spare_shares_it",
                                                  six,
                                                  1300,
                                                  {{0, 207}, {0, 207}, {0, 207}, {0, 207}, {0, 206}, {0, 206}}},
                                         FlowCase{"a_pixel_short_makes_two_even_lines",
                                                  six,
                                                  759,
                                                  {{0, 243}, {0, 243}, {0, 243}, {1, 243}, {1, 243}, {1, 243}}},
                                         FlowCase{"three_lines_where_two_do_not_fit",
                                                  six,
                                                  320,
                                                  {{0, 150}, {0, 150}, {1, 100}, {1, 200}, {2, 150}, {2, 150}}},
                                         FlowCase{"a_control_wider_than_a_line_has_it_alone_and_gives_up_width",
                                                  six,
                                                  150,
                                                  {{0, 140}, {1, 140}, {2, 140}, {3, 140}, {4, 140}, {5, 140}}},
                                         FlowCase{
                                             "below_the_least_width_it_stays_at_it", {{100, 100, 40}}, 30, {{0, 40}}}),
                         [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// The plain answer: of every way to cut the row into consecutive lines on
// which each line's best widths fit, the fewest lines and then the narrowest
// widest line (a control too wide for any line counting as a line of its own).
std::pair<std::size_t, std::int64_t> fewest_even_lines(const std::vector<std::int64_t>& outer, std::int64_t width)
{
    const std::size_t n = outer.size();
    std::pair<std::size_t, std::int64_t> best{n + 1, 0};
    for (std::uint32_t cuts = 0; cuts < (1u << (n - 1)); ++cuts) {  // bit i: a line ends after control i
        std::size_t lines = 1;
        std::int64_t used = 0, widest = 0;
        bool fits = true;
        for (std::size_t i = 0; i < n; ++i) {
            used += outer[i];
            const bool ends = i + 1 == n || (cuts >> i & 1u);
            if (ends) {
                const bool alone = i == 0 || (cuts >> (i - 1) & 1u);
                fits = fits && (used <= width || alone);
                widest = std::max(widest, alone ? std::min(used, width) : used);
                used = 0;
                lines += i + 1 < n;
            }
        }
        if (fits && std::pair{lines, widest} < best) best = {lines, widest};
    }
    return best;
}

// Over random rows and widths, against that plain answer: as few lines and
// as even; the controls in order, line by line; every control at its best
// width where it fits on a line; each line filled exactly; and one line that
// is share_row_width's own answer wherever every best width fits.
TEST(RowWidths, FlowMatchesThePlainAnswerForRandomRows)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        std::vector<RowControl> controls(std::uniform_int_distribution(1, 9)(random));
        std::vector<int> borders;
        std::vector<std::int64_t> outer;
        for (RowControl& c : controls) {
            c.best = std::uniform_int_distribution(0, 300)(random);
            c.usable = std::uniform_int_distribution(0, c.best)(random);
            c.least = std::uniform_int_distribution(0, c.usable)(random);
            borders.push_back(std::uniform_int_distribution(0, 12)(random));
            outer.push_back(c.best + borders.back());
        }
        const std::int64_t total = std::accumulate(outer.begin(), outer.end(), std::int64_t{0});
        const int width = std::uniform_int_distribution(0, static_cast<int>(total) + 50)(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(width));
        const std::vector<RowPlace> places = flow_row(controls, borders, width);
        ASSERT_EQ(places.size(), controls.size());

        std::vector<std::int64_t> line_best(places.back().line + 1), line_used(places.back().line + 1);
        std::vector<int> line_count(places.back().line + 1);
        std::int64_t least_left_over = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (i > 0) {
                ASSERT_TRUE(places[i].line == places[i - 1].line || places[i].line == places[i - 1].line + 1);
            }
            line_best[places[i].line] += outer[i];
            line_used[places[i].line] += places[i].width + borders[i];
            ++line_count[places[i].line];
            if (outer[i] <= width) {
                EXPECT_GE(places[i].width, controls[i].best) << "control " << i;
            }
            least_left_over = std::max<std::int64_t>(least_left_over, controls[i].least + borders[i] - width);
        }
        std::int64_t widest = 0;
        for (std::size_t line = 0; line < line_best.size(); ++line) {
            widest = std::max(widest,
                              line_count[line] == 1 ? std::min(line_best[line], std::int64_t{width}) : line_best[line]);
            if (least_left_over == 0) {
                EXPECT_EQ(line_used[line], width) << "line " << line;
            }
        }
        EXPECT_EQ(std::pair(line_best.size(), widest), fewest_even_lines(outer, width));
        if (total <= width) {
            std::vector<int> shared;
            for (const RowPlace& p : places) shared.push_back(p.width);
            EXPECT_EQ(shared, share_row_width(controls, width - std::accumulate(borders.begin(), borders.end(), 0)));
        }
    }
}

}  // namespace
}  // namespace program
