// What a scan may choose of its matching, in the standard library alone: the
// bounds on one match, and the ways of searching a buffer of lines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace program {

// The bounds that keep one match from running away; at 10^6 an ordinary
// pattern on an ordinary line has more than 20,000 times headroom.
struct MatchLimits {
    std::uint32_t match_limit = 1'000'000;
    std::size_t jit_stack_bytes = 1 << 20;
};

// How a Matcher searches a buffer of lines; a single line goes to the regex
// engine, or to the linear engine where that is the way. Every way needs a
// pattern that cannot match a line feed (cannot_match_line_feed), and each
// fast one a guarantee of its own from the pattern's text
// (pattern_analysis.h): without it the pattern takes an engine.
enum class BufferSearch {
    // The regex engine over the whole buffer.
    regex,
    // Every match is one fixed string of bytes (literal_of, not empty), or
    // one of a few that differ only in letter case (case_variants_of): the
    // rarest bytes are found with a vector search, the rest compared.
    literal,
    // Every match starts with known bytes (literal_prefix_of): a byte that
    // ordinary text seldom holds (first_byte_of), or five bytes or more.
    // They are found as a literal is, and the regex engine tried, anchored,
    // at each place they stand.
    prefix,
    // Every match holds a known run of bytes (required_runs_of): one of
    // five bytes or more with a byte no commoner than "m" in English text,
    // or one of any length with a byte no commoner than "v", the rarest such
    // run; or one of the literals of a group that every match passes
    // through (required_group_of): the run is found as a literal is (the
    // group's literals by a matcher of their own), and each line it stands
    // in is a candidate that the whole pattern must match.
    // Where the run stands in line after line, the matcher turns to the
    // regex engine for the rest of the scan.
    required,
    // The linear-time engine over the whole buffer: for a pattern on which
    // the regex engine could backtrack without bound (may_run_away), where
    // the linear engine takes it (linear_syntax). Searched line by line, such
    // a pattern's lines go to the linear engine too.
    linear,
    // The pattern is 2 to 4 top-level alternatives (top_level_alternatives),
    // each of which can be searched across a buffer, and the regex engine
    // knows no first code unit for the whole: each alternative is searched on
    // its own, the fastest way it allows, and the leftmost match taken. The
    // engine scans for one byte far faster than for a set.
    alternatives,
};

}  // namespace program
