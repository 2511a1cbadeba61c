// The matcher: the literal finder against the regex engine at every offset
// of generated buffers, what the pattern analysis proves of a table of
// patterns, and the fast ways refusing the patterns they cannot prove.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string_view>
#include <vector>
#include <string>

#include "scanning/matcher.h"
#include "scanning/pattern_analysis.h"

namespace program {
namespace {

TEST(Matcher, LiteralFinderFindsWhatTheRegexEngineFinds)
{
    std::mt19937 random(7);
    const std::string alphabet = "aAbBsS kK\n.";
    for (const bool ignore_case : {false, true}) {
        for (const std::string literal :
             {"a", "S", "ab", "Sk", "aSk", "s\\.k", "bbbb", "kaSbk a", "Sk|sK", "kaS|KAs|kas"}) {
            Matcher finder(literal, ignore_case);
            Matcher engine("(" + literal + ")", ignore_case, {}, BufferSearch::regex);  // the regex engine's own search
            for (int round = 0; round < 200; ++round) {
                std::string buffer(std::uniform_int_distribution<int>(0, 90)(random), ' ');
                for (char& c : buffer)
                    c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                for (std::size_t offset = 0; offset <= buffer.size(); ++offset) {
                    const auto got = finder.search_buffer(buffer.data(), buffer.size(), offset);
                    const auto want = engine.search_buffer(buffer.data(), buffer.size(), offset);
                    ASSERT_TRUE(got && want);
                    ASSERT_EQ(*got, *want) << "literal '" << literal << "' at " << offset << " in '" << buffer << "'";
                }
            }
        }
    }
}

// What the scanner learns of a pattern before it picks its road.
TEST(PatternAnalysis, LineFeedsLiteralsAlternativesAndFirstBytes)
{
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
    for (const Case& c : cases) {
        EXPECT_EQ(cannot_match_line_feed(c.pattern), c.cannot_match_line_feed) << c.pattern;
        EXPECT_EQ(literal_of(c.pattern), c.literal) << c.pattern;
        EXPECT_EQ(top_level_alternatives(c.pattern), c.alternatives) << c.pattern;
        EXPECT_EQ(first_byte_of(c.pattern, false), c.first_byte) << c.pattern;
    }
    // Alternatives that are one literal in different letter cases.
    using Variants = std::optional<std::vector<std::string>>;
    EXPECT_EQ(case_variants_of("The|the"), (Variants{{"The", "the"}}));
    EXPECT_EQ(case_variants_of("b|B|b"), (Variants{{"b", "B", "b"}}));
    EXPECT_EQ(case_variants_of("a\\.b|A\\.B"), (Variants{{"a.b", "A.B"}}));
    for (const char* other : {"The", "The|Then", "The|thy", "The|t.e", "a|A|a|A|a", "The|", "(The|the)"})
        EXPECT_EQ(case_variants_of(other), std::nullopt) << other;
    // Ignoring case, a letter stands for two bytes.
    EXPECT_EQ(first_byte_of("Bx", true), std::nullopt);
    EXPECT_EQ(first_byte_of("\\x{42}x", true), std::nullopt);
    EXPECT_EQ(first_byte_of("7x", true), std::optional<unsigned char>('7'));
    // The regex engine's start-up shortcuts: only without alternatives after
    // a group, lookarounds, verbs or text this reading cannot follow.
    for (const char* safe : {"Holmes|Watson", "a|(b)c", "(ab)c.*d", "[(|]x", "\\(a|b\\)", "x{0,}y"})
        EXPECT_TRUE(start_shortcuts_safe(safe)) << safe;
    for (const char* unsafe : {"(B|)(.*)b", "(a)|b", "a((c|d))", "(?=a).*a", "(?:ab)c", "(*UTF)a", "\\Q(\\E|", "[a|"})
        EXPECT_FALSE(start_shortcuts_safe(unsafe)) << unsafe;
}

// Patterns that a fast way of searching a buffer must refuse: the guarantee
// it needs does not hold, so the matcher falls back to the regex engine.
TEST(Matcher, FastWaysRefusePatternsTheyCannotProve)
{
    struct Case {
        const char* pattern;
        bool ignore_case;
        BufferSearch refused;
    };
    const std::vector<Case> cases{
        {"b|B", false, BufferSearch::first_byte},
        {"B?ba", false, BufferSearch::first_byte},
        {"A?ab", false, BufferSearch::first_byte},
        {"B*x", false, BufferSearch::first_byte},
        {"B{0,2}x", false, BufferSearch::first_byte},
        {"[B]x", false, BufferSearch::first_byte},
        {"(B)x", false, BufferSearch::first_byte},
        {"Bx", true, BufferSearch::first_byte},
        {"The|the", false, BufferSearch::first_byte},
        {"B|C", false, BufferSearch::first_byte},
        {"a\\.b?", false, BufferSearch::literal},
        {"a|b", false, BufferSearch::literal},
        {"", false, BufferSearch::literal},
        {"The|the", false, BufferSearch::alternatives},
        {"b|B", false, BufferSearch::alternatives},
        {"a|[^x]b", false, BufferSearch::alternatives},
        {"a|b|c|d|e", false, BufferSearch::alternatives},
        {"(a|b)c", false, BufferSearch::alternatives},
        {"The|Then", false, BufferSearch::literal},
        {"The|thy", false, BufferSearch::literal},
    };
    for (const Case& c : cases) {
        Matcher m(c.pattern, c.ignore_case, {}, c.refused);
        ASSERT_TRUE(m.ok()) << c.pattern;
        EXPECT_NE(m.buffer_search(), c.refused) << c.pattern << (c.ignore_case ? ", ignoring case" : "");
    }
    // And what each one does take.
    EXPECT_EQ(Matcher("Bx", false, {}, BufferSearch::first_byte).buffer_search(), BufferSearch::first_byte);
    EXPECT_EQ(Matcher("a\\.b", false, {}, BufferSearch::literal).buffer_search(), BufferSearch::literal);
    EXPECT_EQ(Matcher("Holmes|Watson", false, {}, BufferSearch::alternatives).buffer_search(),
              BufferSearch::alternatives);
    EXPECT_EQ(Matcher("The|the", false).buffer_search(), BufferSearch::literal);
    EXPECT_FALSE(Matcher("a[\\n]b", false).buffer_safe());
}

}  // namespace
}  // namespace program
