// Sharing a row's width: a table of rows and widths with their stated answers,
// and the promises that hold for any row and width, over random rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "core/row_widths.h"

namespace program {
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

}  // namespace
}  // namespace program
