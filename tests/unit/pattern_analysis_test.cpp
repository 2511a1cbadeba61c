// The pattern analysis: what the pattern's text guarantees (no line feed, a
// literal, alternatives, a first byte, letter-case variants, a chain of
// literals) and whether the regex engine's start-up shortcuts are safe for
// it, over a table of patterns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/matching/pattern_analysis.h"

namespace program {
namespace {

// What the pattern's text tells the plan and the matcher before they pick a
// road and a way, over one table of patterns: each function's column is checked by a test of its own.
struct Case {
    const char* pattern;
    bool cannot_match_line_feed;
    std::optional<std::string> literal;
    std::vector<std::string_view> alternatives;
    std::optional<unsigned char> first_byte;  // matching case
};
const std::vector<Case> cases{
    {"hello", true, "hello", {"hello"}, 'h'},
    {"file\\.txt", true, "file.txt", {"file\\.txt"}, 'f'},
    {"C:\\\\temp", true, "C:\\temp", {"C:\\\\temp"}, 'C'},
    {"foo.*bar", true, std::nullopt, {"foo.*bar"}, 'f'},
    {"[^x]y", false, std::nullopt, {"[^x]y"}, std::nullopt},
    {"[[:space:]]c", false, std::nullopt, {"[[:space:]]c"}, std::nullopt},
    {"[]a]b", true, std::nullopt, {"[]a]b"}, std::nullopt},
    {"d(?=\n)", false, std::nullopt, {"d(?=\n)"}, 'd'},
    {"a\\sb", false, std::nullopt, {"a\\sb"}, 'a'},
    {"\\x{0a}", false, std::nullopt, {"\\x{0a}"}, '\n'},
    {"\\x{41}\\x{2c}", true, std::nullopt, {"\\x{41}\\x{2c}"}, 'A'},
    {"Holmes|Watson", true, std::nullopt, {"Holmes", "Watson"}, std::nullopt},
    {"a|(b|c)|[|]|d\\|e", true, std::nullopt, {"a", "(b|c)", "[|]", "d\\|e"}, std::nullopt},
    {"", true, "", {""}, std::nullopt},
    // Both cases of a letter: no one first byte.
    {"b|B", true, std::nullopt, {"b", "B"}, std::nullopt},
    {"B?ba", true, std::nullopt, {"B?ba"}, std::nullopt},
    {"A*ab", true, std::nullopt, {"A*ab"}, std::nullopt},
    {"T{0,2}the", true, std::nullopt, {"T{0,2}the"}, std::nullopt},
    {"(B)b", true, std::nullopt, {"(B)b"}, std::nullopt},
    {"[Bb]a", true, std::nullopt, {"[Bb]a"}, std::nullopt},
    {"B+a", true, std::nullopt, {"B+a"}, 'B'},
    {"\\(x", true, "(x", {"\\(x"}, '('},
    // A line feed or an escape inside a class: unsure.
    {"a\nb", false, "a\nb", {"a\nb"}, 'a'},
    {"[\\x{0a}]x", false, std::nullopt, {"[\\x{0a}]x"}, std::nullopt},
    {"[\\s]x", false, std::nullopt, {"[\\s]x"}, std::nullopt},
    {"[\\.,]x", true, std::nullopt, {"[\\.,]x"}, std::nullopt},
    // "|" inside a class after a POSIX item is no alternative.
    {"[[:digit:]|]x|y", false, std::nullopt, {"[[:digit:]|]x", "y"}, std::nullopt},
};

TEST(PatternAnalysis, CannotMatchLineFeed)
{
    for (const Case& c : cases) EXPECT_EQ(cannot_match_line_feed(c.pattern), c.cannot_match_line_feed) << c.pattern;
}

TEST(PatternAnalysis, LiteralOf)
{
    for (const Case& c : cases) EXPECT_EQ(literal_of(c.pattern), c.literal) << c.pattern;
}

TEST(PatternAnalysis, TopLevelAlternatives)
{
    for (const Case& c : cases) EXPECT_EQ(top_level_alternatives(c.pattern), c.alternatives) << c.pattern;
}

TEST(PatternAnalysis, FirstByteOf)
{
    for (const Case& c : cases) EXPECT_EQ(first_byte_of(c.pattern, false), c.first_byte) << c.pattern;
    // Ignoring case, a letter stands for two bytes.
    EXPECT_EQ(first_byte_of("Bx", true), std::nullopt);
    EXPECT_EQ(first_byte_of("\\x{42}x", true), std::nullopt);
    EXPECT_EQ(first_byte_of("7x", true), std::optional<unsigned char>('7'));
    // Quoted text may hide a top-level "|": unsure.
    EXPECT_EQ(first_byte_of("A\\Q(\\E|b", false), std::nullopt);
}

// Alternatives that are one literal in different letter cases.
TEST(PatternAnalysis, CaseVariantsOf)
{
    using Variants = std::optional<std::vector<std::string>>;
    EXPECT_EQ(case_variants_of("The|the"), (Variants{{"The", "the"}}));
    EXPECT_EQ(case_variants_of("b|B|b"), (Variants{{"b", "B", "b"}}));
    EXPECT_EQ(case_variants_of("a\\.b|A\\.B"), (Variants{{"a.b", "A.B"}}));
    for (const char* other : {"The", "The|Then", "The|thy", "The|t.e", "a|A|a|A|a", "The|", "(The|the)"})
        EXPECT_EQ(case_variants_of(other), std::nullopt) << other;
}

TEST(PatternAnalysis, ChainOf)
{
    using Chain = std::optional<std::vector<std::string>>;
    EXPECT_EQ(chain_of("the.*was.*which"), (Chain{{"the", "was", "which"}}));
    EXPECT_EQ(chain_of(".*a\\.b.*?"), (Chain{{"", "a.b", ""}}));
    EXPECT_EQ(chain_of("import.*from.*'react'"), (Chain{{"import", "from", "'react'"}}));
    EXPECT_EQ(chain_of(".*"), (Chain{{"", ""}}));
    // Anything but literals and ".*": a class, another quantifier, a possessive
    // or counted wildcard, a lone ".", an alternative, an anchor, \x{hh}.
    for (const char* other : {"plain", "a.*[bc]", "a.*b?", "a.*+b", "a.{0,}b", "a.b", "a.*b|c", "^a.*b", "a.*b$",
                              "a.*\\x{41}", "a.*(b)", "a.*b{2}"})
        EXPECT_EQ(chain_of(other), std::nullopt) << other;
}

TEST(PatternAnalysis, LiteralPrefixOf)
{
    // The bytes every match starts with: up to what is not a plain byte, and
    // without a byte that a quantifier may leave out.
    const std::vector<std::pair<std::string, std::string>> prefixes{
        {"Sher[a-z]?ock", "Sher"},
        {"Sherl?ock", "Sher"},
        {"Sher+lock", "Sher"},
        {"abc{2}", "ab"},
        {"ab*c", "a"},
        {"a\\.b.*c", "a.b"},
        {"\\x{41}bc", "Abc"},
        {"a\\db", "a"},
        {"a\\Qb\\E", ""},
        {"abc.*def", "abc"},
        {"ab|cd", ""},
        {"(ab)c", ""},
        {"^abc", ""},
        {"", ""},
        {"a(?i)b", "a"},
        {"[a]bc", ""},
    };
    for (const auto& [pattern, prefix] : prefixes) EXPECT_EQ(literal_prefix_of(pattern), prefix) << pattern;
    // Quoted text may hide a top-level "|": unsure.
    EXPECT_EQ(literal_prefix_of("abcde\\Q(\\E|b"), "");
}

TEST(PatternAnalysis, RequiredRunsOf)
{
    // The runs of bytes side by side that every match holds, in order.
    using Runs = std::vector<std::string>;
    const std::vector<std::pair<std::string, Runs>> required{
        {"Sher[a-z]?ock Hol", {"Sher", "ock Hol"}},
        {"colou?r", {"colo", "r"}},
        {"ab+cdef", {"ab", "cdef"}},
        {"x(ab|cd)yz+w", {"x", "yz", "w"}},
        {"\\d+ apples\\b", {" apples"}},
        {"a\\.b\\x{41}[cd]", {"a.bA"}},
        {"ab{2,3}cd", {"a", "cd"}},
        {"e.*o.*SQ", {"e", "o", "SQ"}},
        {"(qu|xy).*(zz|jj).*Q", {"Q"}},
        {"ab{,3}cd", {}},  // "{,3}" is no quantifier here: unsure
        {"abc|defgh", {}},
        {"(?i)abcdef", {}},
        {"abcdef\\1", {}},
        {"ab\\Qcd\\E", {}},
        {"[a-z]+(", {}},
        {"x*", {}},
    };
    for (const auto& [pattern, runs] : required) EXPECT_EQ(required_runs_of(pattern), runs) << pattern;
}

TEST(PatternAnalysis, RequiredGroupOf)
{
    // A group of literal alternatives that every match passes through once.
    const std::vector<std::pair<std::string, std::string>> groups{
        {"(qu|xy).*(zz|jj)", "qu|xy"},
        {"a.*(error|warn\\.)x", "error|warn\\."},
        {"(a|bc).*(de|fg|hi)", "de|fg|hi"},  // "a" is too short a literal: the next group
        {"(qu|xy)?.*z", ""},                 // optional
        {"(qu|xy){2}", ""},                  // repeated
        {"(qu|xy)|z", ""},                   // a top-level alternative passes by it
        {"(qu|x.y)", ""},                    // not literals
        {"(qu)", ""},                        // one literal: a required run's work
        {"(qu|xy", ""},                      // the engine rejects it
        {"(?:qu|xy)", ""},
        {"[(qu|xy)]", ""},
    };
    for (const auto& [pattern, group] : groups) EXPECT_EQ(required_group_of(pattern), group) << pattern;
}

TEST(PatternAnalysis, MayRunAway)
{
    // A repetition without a small bound, or many optional items: a
    // backtracking engine may try a power of the line's length from one start.
    for (const char* bounded : {"Sher[a-z]?ock Hol", "colou?r", "a\\*b\\+", "[.*+]x", "(?=a)b", "(?:ab)c"})
        EXPECT_FALSE(may_run_away(bounded)) << bounded;
    for (const char* unbounded : {"a.*b", "x{0,}y", "a{2}", "ab+", "a?b?c?d?e?", "[ab"})
        EXPECT_TRUE(may_run_away(unbounded)) << unbounded;
}

TEST(PatternAnalysis, StartShortcutsSafe)
{
    // The regex engine's start-up shortcuts: only without alternatives after
    // a group, lookarounds, verbs or text this reading cannot follow.
    for (const char* safe : {"Holmes|Watson", "a|(b)c", "(ab)c.*d", "[(|]x", "\\(a|b\\)", "x{0,}y"})
        EXPECT_TRUE(start_shortcuts_safe(safe)) << safe;
    for (const char* unsafe : {"(B|)(.*)b", "(a)|b", "a((c|d))", "(?=a).*a", "(?:ab)c", "(*UTF)a", "\\Q(\\E|", "[a|"})
        EXPECT_FALSE(start_shortcuts_safe(unsafe)) << unsafe;
}

}  // namespace
}  // namespace program
