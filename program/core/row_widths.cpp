// Shares a row's width among its controls (equal shares where there is room,
// then levels that keep best widths, usable widths, least widths) and flows it onto lines.
#include "core/row_widths.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace program {
namespace {

using WidthAt = std::function<int(const RowControl&, int level)>;

// Each control's width is `width_at(control, level)`, which never falls as the
// level rises and grows by at most one pixel a level. Takes the highest level
// in [low, high] at which the widths fit in `width`, then gives the pixels
// left over, one each, to the first controls that would grow at the next level.
std::vector<int> level_widths(std::span<const RowControl> controls, int width, int low, int high,
                              const WidthAt& width_at)
{
    const auto total_at = [&](int level) {
        std::int64_t total = 0;
        for (const RowControl& c : controls) total += width_at(c, level);
        return total;
    };
    while (low < high) {  // the highest level that fits; `low` always fits
        const int middle = low + (high - low + 1) / 2;
        if (total_at(middle) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    std::vector<int> widths;
    std::int64_t left = width;
    for (const RowControl& c : controls) {
        widths.push_back(width_at(c, low));
        left -= widths.back();
    }
    for (std::size_t i = 0; i < controls.size() && left > 0; ++i) {
        if (width_at(controls[i], low + 1) > widths[i]) {
            ++widths[i];
            --left;
        }
    }
    return widths;
}

}  // namespace

std::vector<int> share_row_width(std::span<const RowControl> controls, int width)
{
    // Each width within the next larger one, whatever the caller gave.
    const auto usable_of = [](const RowControl& c) { return std::min(c.usable, c.best); };
    const auto least_of = [&](const RowControl& c) { return std::min(c.least, usable_of(c)); };
    width = std::max(width, 0);
    if (controls.empty()) return {};
    const auto count = static_cast<std::int64_t>(controls.size());
    int widest = 0;
    std::int64_t best_total = 0, usable_total = 0, least_total = 0;
    for (const RowControl& c : controls) {
        widest = std::max(widest, c.best);
        best_total += c.best;
        usable_total += usable_of(c);
        least_total += least_of(c);
    }

    if (width >= count * widest)  // equal shares
        return level_widths(controls, width, 0, width, [](const RowControl&, int level) { return level; });
    if (width >= best_total)  // none below its best, the rest level
        return level_widths(controls, width, 0, widest,
                            [](const RowControl& c, int level) { return std::max(c.best, level); });
    if (width >= usable_total)  // the flexible ones capped at a common level, down to usable
        return level_widths(controls, width, 0, widest,
                            [&](const RowControl& c, int level) { return std::clamp(level, usable_of(c), c.best); });
    if (width >= least_total)  // every one capped at a common level, down to least
        return level_widths(controls, width, 0, widest, [&](const RowControl& c, int level) {
            return std::clamp(level, least_of(c), usable_of(c));
        });
    std::vector<int> widths;
    for (const RowControl& c : controls) widths.push_back(least_of(c));
    return widths;
}

std::vector<RowPlace> flow_row(std::span<const RowControl> controls, std::span<const int> borders, int width)
{
    const std::size_t count = controls.size();
    const auto outer = [&](std::size_t i) { return std::int64_t{controls[i].best} + borders[i]; };
    // Where each line begins when no line may be wider than `cap` (a control
    // wider than that alone still makes a line).
    const auto line_starts = [&](std::int64_t cap) {
        std::vector<std::size_t> starts;
        std::int64_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (starts.empty() || used + outer(i) > cap) {
                starts.push_back(i);
                used = 0;
            }
            used += outer(i);
        }
        return starts;
    };
    std::vector<std::size_t> starts = line_starts(std::max(width, 0));
    // The narrowest cap that needs no more lines evens them out.
    std::int64_t low = 0, high = std::max(width, 0);
    for (std::size_t i = 0; i < count; ++i) low = std::max(low, std::min(outer(i), high));
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (line_starts(middle).size() <= starts.size())
            high = middle;
        else
            low = middle + 1;
    }
    starts = line_starts(high);
    starts.push_back(count);

    std::vector<RowPlace> places;
    for (std::size_t line = 0; line + 1 < starts.size(); ++line) {
        const std::span<const RowControl> on_line = controls.subspan(starts[line], starts[line + 1] - starts[line]);
        int line_borders = 0;
        for (std::size_t i = starts[line]; i < starts[line + 1]; ++i) line_borders += borders[i];
        for (int w : share_row_width(on_line, width - line_borders)) places.push_back({line, w});
    }
    return places;
}

}  // namespace program
