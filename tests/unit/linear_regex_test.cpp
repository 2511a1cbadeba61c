// The linear engine: the pattern read in its syntax as the backtracking
// engine reads it, what it refuses, and its answers on bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scanning/matching/linear_regex.h"
#include "scanning/matching/linear_syntax.h"
#include "support/printers.h"

namespace program {
namespace {

// Checks the rewriting apart from the searching: linear_syntax either returns the pattern as the
// linear engine is to read it, or nothing when it refuses. A refusal is an ordinary result, since
// the matcher can still give such a pattern to the regex engine.
TEST(LinearRegex, SyntaxKeepsTheMeaningOrRefuses)
{
    struct Case {
        const char* name;
        std::string pattern;
        bool ignore_case;
        // The exact text expected, so a rewrite that means the same but is spelled differently
        // fails too; nullopt stands for a refusal.
        std::optional<std::string> syntax;
    };
    // Ignoring case, "aZ" becomes "[aA][zZ]" while the two bytes of "é" pass through unchanged,
    // and a class is wrapped whole in "(?i:...)". The pattern with a NUL is built with its length,
    // 3, because a plain literal would end at the NUL and leave just "a".
    const std::vector<Case> cases{
        {"the_preparations_escapes_stay", "a\\.b\\$\\%\\*\\+\\\\.*", false, "a\\.b\\$\\%\\*\\+\\\\.*"},
        {"classes_groups_and_quantifiers_stay", "^(ab|c)?[^x][]a-]{2,3}", false, "^(ab|c)?[^x][]a-]{2,3}"},
        {"a_posix_class_stays_with_case", "[[:upper:]]x", false, "[[:upper:]]x"},
        {"letters_fold_in_ascii_alone", "aZ\xc3\xa9", true, "[aA][zZ]\xc3\xa9"},
        {"a_class_folds_in_ascii_alone", "[a-c]1", true, "(?i:[a-c])1"},
        {"a_nul_byte_is_written_out", std::string("a\0b", 3), false, "a\\x00b"},
        {"another_escape_is_refused", "\\d", false, std::nullopt},
        {"an_escape_in_a_class_is_refused", "[\\w]", false, std::nullopt},
        {"a_lookahead_is_refused", "(?=a)b", false, std::nullopt},
        {"a_verb_is_refused", "(*UTF)a", false, std::nullopt},
        {"an_unescaped_dollar_is_refused", "a$", false, std::nullopt},
        {"a_class_that_does_not_end_is_refused", "[ab", false, std::nullopt},
        {"a_collating_item_is_refused", "[[.a.]]", false, std::nullopt},
        {"ignoring_case_a_class_above_ascii_is_refused", "[\xc3\xa9]", true, std::nullopt},
        {"ignoring_case_a_posix_class_is_refused", "[[:upper:]]", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linear_syntax(c.pattern, c.ignore_case), c.syntax);
    }
    // What RE2 itself refuses: a repetition above 1000.
    EXPECT_FALSE(LinearRegex::compile("a{1001}", false, RegexMode::line).has_value());
    // The largest count accepted, so the two checks together pin the limit from both sides.
    EXPECT_TRUE(LinearRegex::compile("a{1000}", false, RegexMode::line).has_value());
}

// The answers that differ between a byte engine and a character engine, or
// between RE2 and PCRE2 left to themselves.
TEST(LinearRegex, FindsWhatTheBacktrackingEngineFinds)
{
    struct Case {
        const char* name;
        std::string pattern;
        bool ignore_case;
        RegexMode mode;
        std::string text;
        // Where the search begins, not where the text does: "^b" in "ab\nb\n" from offset 1 must
        // pass over the "b" at 1, which follows "a", and answer 3.
        std::size_t offset;
        // Counted from the start of the text, whatever the offset; nullopt means no match.
        std::optional<std::size_t> start;  // of the first match
    };
    // All three begin with the byte C3 and differ in the second, so an engine that settles on the
    // first byte alone would confuse them.
    const std::string e_acute = "\xc3\xa9", e_grave = "\xc3\xa8", capital_e_acute = "\xc3\x89";
    // In the first case "." takes C3 and "y" then meets A9, so nothing matches; a second dot takes
    // A9 and the match starts at 0.
    const std::vector<Case> cases{
        {"a_dot_is_one_byte", "^x.y", false, RegexMode::line, "x" + e_acute + "y", 0, std::nullopt},
        {"two_dots_take_a_two_byte_character", "^x..y", false, RegexMode::line, "x" + e_acute + "y", 0, 0},
        {"a_dot_takes_no_line_feed", "a.b", false, RegexMode::line, "a\nb", 0, std::nullopt},
        {"alternatives_sharing_a_first_byte_above_ascii", e_acute + "|" + e_grave, false, RegexMode::line,
         "x" + e_grave, 0, 1},
        {"the_same_in_a_buffer", e_acute + "|" + e_acute, false, RegexMode::buffer, "a\n" + e_acute + "\n", 0, 2},
        {"case_ignored_for_ascii", "hello", true, RegexMode::line, "HeLLo", 0, 0},
        {"case_kept_above_ascii", e_acute, true, RegexMode::line, capital_e_acute, 0, std::nullopt},
        {"a_class_ignoring_case", "[x-z]1", true, RegexMode::line, "Y1", 0, 0},
        {"a_negated_class_ignoring_case", "^[^a]", true, RegexMode::line, "A", 0, std::nullopt},
        {"caret_at_each_line_start", "^b", false, RegexMode::buffer, "ab\nb\n", 0, 3},
        {"caret_not_in_the_middle_of_a_line", "^b", false, RegexMode::buffer, "ab\nb\n", 1, 3},
        {"caret_only_at_the_start_of_a_line_searched_alone", "^b", false, RegexMode::line, "a\nb", 0, std::nullopt},
        {"no_match_after_the_last_line_feed", "^", false, RegexMode::buffer, "a\n", 1, std::nullopt},
        {"an_empty_match", "x?", false, RegexMode::line, "", 0, 0},
        {"a_nul_byte", std::string("a\0b", 3), false, RegexMode::line, std::string("xa\0b", 4), 0, 1},
        {"bytes_that_are_not_utf8", "\xff", false, RegexMode::line, "a\xfe\xff", 0, 2},
        {"a_typed_plus_is_a_plus", "a\\+", false, RegexMode::line, "aa+", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto regex = LinearRegex::compile(c.pattern, c.ignore_case, c.mode);
        // Stops the whole test, not just this case, as the next line dereferences the result.
        ASSERT_TRUE(regex.has_value());
        const auto found = regex->find(c.text.data(), c.text.size(), c.offset);
        // Tests whether there is a match, not its position: a start of 0 is a match.
        EXPECT_EQ(found ? std::optional<std::size_t>(found->start) : std::nullopt, c.start);
        // matches takes no offset and returns a plain yes or no, so it can be held against the
        // expected start only for a line searched from its beginning.
        if (c.mode == RegexMode::line && c.offset == 0) {
            EXPECT_EQ(regex->matches(c.text.data(), c.text.size()), c.start.has_value());
        }
    }
}

}  // namespace
}  // namespace program
