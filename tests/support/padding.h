// The kernel tables' rows padded in front, as memchr's tests pad their
// seeds, so that every row crosses every kernel's block edges.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace program::testing_support {

// The widest stretch a kernel loop looks at in one round: four AVX2 vectors,
// and the byte after them.
constexpr std::size_t widest_round = 4 * 32 + 1;

// Calls `check(text, pad)` for `row` after each length of `filler` bytes
// from none to widest_round, `text` being the filler and the row.
template <typename Check>
void for_each_padding(std::string_view row, char filler, Check check)
{
    std::string text;
    for (std::size_t pad = 0; pad <= widest_round; ++pad) {
        text.assign(pad, filler);
        text += row;
        check(text, pad);
    }
}

}  // namespace program::testing_support
