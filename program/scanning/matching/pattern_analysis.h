// What the pattern's own text proves about every match, for choosing a fast
// way of searching: pure functions over the pattern's bytes, no regex engine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace program {

// Each answer is a guarantee or "unsure"; a fast road or way is taken only on a
// guarantee, so an unsure answer costs speed and never a result.

// True when no match of `pattern` can contain a line feed, so that it may be
// searched for across a whole buffer of lines; false when unsure.
bool cannot_match_line_feed(std::string_view pattern);

// The alternatives of a pattern's top-level "|", in order (one: no "|").
// Every match of the pattern is a match of one of them at the same place.
std::vector<std::string_view> top_level_alternatives(std::string_view pattern);

// The bytes a pattern matches when it is a plain literal (no live operator,
// escapes resolved); nullopt otherwise.
std::optional<std::string> literal_of(std::string_view pattern);

// The plain literals (as literal_of) of a pattern that is nothing but such
// literals joined by ".*" (or ".*?"), at least two of them, each perhaps
// empty: a line holds a match where it holds them in order, each after the
// one before, since "." stands for any byte of a line (LiteralChain finds
// them so). Nullopt otherwise.
std::optional<std::vector<std::string>> chain_of(std::string_view pattern);

// The bytes of each alternative of a pattern whose 2 to 4 top-level
// alternatives are all plain literals, the same but for the case of ASCII
// letters ("The|the"); nullopt otherwise.
std::optional<std::vector<std::string>> case_variants_of(std::string_view pattern);

// The one byte that every match of `pattern` starts with: the pattern has no
// top-level "|" and starts with a literal byte (plain, escaped or \x{hh})
// that no quantifier makes optional. With `ignore_case` a letter stands for
// both of its cases, so it is not one byte. nullopt when unsure.
std::optional<unsigned char> first_byte_of(std::string_view pattern, bool ignore_case);

// The bytes that every match of `pattern` starts with, as they are written
// (with ignore case, a letter stands for both of its cases): the literal
// bytes (plain, escaped or \x{hh}) at its start that no quantifier makes
// optional, where it has no top-level "|". Empty when there are none, or
// when unsure.
std::string literal_prefix_of(std::string_view pattern);

// The runs of bytes that every match of `pattern` holds, in order, as they
// are written (with ignore case, a letter stands for both of its cases):
// literal bytes side by side at the top level, none of them made optional by
// a quantifier, where the pattern has no top-level "|", no "(?", "(*" or
// "\Q", and nothing this reading does not follow. Empty when unsure.
std::vector<std::string> required_runs_of(std::string_view pattern);

// The text, without its parentheses, of a group that every match of
// `pattern` passes through once: a group at its top level, where the pattern
// has no top-level "|", no "(?", "(*" or "\Q", and nothing follows the group
// that makes it optional or repeats it; the group is 2 to 4 alternatives,
// each a plain literal (literal_of) of two bytes or more. Every match holds
// one of those literals. The first such group; empty when there is none, or
// when unsure.
std::string_view required_group_of(std::string_view pattern);

// True when the regex engine's start-up shortcuts (a first or required code
// unit, a minimum length, giving up early on a repeat) may be trusted for
// `pattern`. PCRE2 10.42 loses matches with them after an alternative inside
// a group ("(B|)(.*)b" finds no "b") and around lookaheads ("(?=a).*a" finds
// no "a"), so this is false for a "|" anywhere after a "(", for any "(?" or
// "(*", and for text it cannot follow ("\Q", a class that does not end).
bool start_shortcuts_safe(std::string_view pattern);

// True when a backtracking engine's work on one line may grow faster than
// the line: the pattern repeats something without a small bound ("*", "+",
// a counted repetition "{m,n}") or makes more than four items optional with
// "?", so that one start can try a power of the line's length, or of two, of
// ways. False only where every match is tried in a bounded number of steps
// from each start; true when unsure.
bool may_run_away(std::string_view pattern);

// Everything above that the choice of a road and of a way reads, read once
// for a pattern and the case option it is compiled with.
struct PatternReading {
    bool buffer_safe = false;                               // cannot_match_line_feed
    bool runs_away = true;                                  // may_run_away
    bool start_shortcuts = false;                           // start_shortcuts_safe
    std::optional<std::string> literal;                     // literal_of
    std::optional<std::vector<std::string>> case_variants;  // case_variants_of
    std::optional<std::vector<std::string>> chain;          // chain_of, without ignore case
    std::optional<unsigned char> first_byte;                // first_byte_of
    std::string prefix;                                     // literal_prefix_of
    std::vector<std::string> required_runs;                 // required_runs_of
    std::string required_group;                             // required_group_of
    std::vector<std::string> alternatives;                  // top_level_alternatives
    // linear_syntax, read only where the pattern may run away (a test may
    // ask for it elsewhere); nullopt where it is not read or is refused.
    std::optional<std::string> linear;
};
PatternReading read_pattern(std::string_view pattern, bool ignore_case);

}  // namespace program
