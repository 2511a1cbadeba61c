// How a row of controls shares a width narrower than it asks for, and flows
// onto further lines. Arithmetic on widths alone: no toolkit, no display.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace program {

// One control of a row, in pixels, borders left out.
struct RowControl {
    int best = 0;    // the width at which nothing of it is cut
    int usable = 0;  // the narrowest width at which it still serves whole (at most `best`)
    int least = 0;   // the narrowest width it can be drawn at at all (at most `usable`)
};

// The width of each control when the row has `width` pixels for its controls.
// The widths add up to `width`, in this order of preference:
// - room for every control at the widest one's best width: equal shares;
// - room for every best width: none below its best, the others level and equal;
// - room for every usable width: controls whose usable width is below their
//   best give up width, the widest first, down to their usable width;
// - room for every least width: every control gives up width, the widest
//   first, down to its least width;
// - less: every control at its least width (then they add up to more).
[[nodiscard]] std::vector<int> share_row_width(std::span<const RowControl> controls, int width);

// Where one control of a flowing row goes: its line (0 first) and its width.
struct RowPlace {
    std::size_t line = 0;
    int width = 0;
    bool operator==(const RowPlace&) const = default;
};

// The row on lines `width` pixels wide, each control with `borders[i]` pixels
// around it that it never gives up (`borders` as long as `controls`):
// - while every best width fits on one line, one line, as share_row_width shares it;
// - else the fewest lines on which every control keeps its best width, the
//   controls in their order, the lines as even as they can be, each line
//   shared as share_row_width shares it;
// - a control whose best width alone is wider than a line has a line of its
//   own and gives up width there.
[[nodiscard]] std::vector<RowPlace> flow_row(std::span<const RowControl> controls, std::span<const int> borders,
                                             int width);

}  // namespace program
