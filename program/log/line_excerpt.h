// The excerpt of a long line that a result row shows: a bounded number of
// characters around its first match, with "…" where the line was cut. No toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace program {

// A row shows at most this many characters of its line. 200 characters of
// twenty rows lay out and draw in well under a millisecond, where a whole
// minified script takes seconds.
inline constexpr std::size_t shown_line_characters = 200;
// A cut line shows this many characters before its first match.
inline constexpr std::size_t characters_before_match = 40;

// Whether the line (its line end aside) has at most shown_line_characters
// characters, counting as the list shows them: a valid UTF-8 sequence is one,
// and so is each other byte.
bool fits_in_row(std::string_view line);

// The excerpt of a line too long for a row that holds the byte at `match`
// (where its first match begins): shown_line_characters characters, starting
// characters_before_match before the match (or fewer where the line ends
// first), never cut inside a character, with "…" at each end that was cut.
// Directions the excerpt opens (a right-to-left override cut off before its
// end) are closed before the last "…", so it stays at the row's end.
std::string line_excerpt(std::string_view line, std::size_t match);

}  // namespace program
