// The literal finder against the regex engine: for literals of one to
// several bytes, either case, at every offset of generated buffers, both
// give the same first match.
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
        for (const std::string literal : {"a", "S", "ab", "Sk", "aSk", "s\\.k", "bbbb", "kaSbk a"}) {
            Matcher finder(literal, ignore_case);
            Matcher engine("(" + literal + ")", ignore_case, {}, BufferSearch::regex);  // the regex engine's own search
            for (int round = 0; round < 200; ++round) {
                std::string buffer(std::uniform_int_distribution<int>(0, 90)(random), ' ');
                for (char& c : buffer) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                for (std::size_t offset = 0; offset <= buffer.size(); ++offset) {
                    std::size_t s1 = 0, e1 = 0, s2 = 0, e2 = 0;
                    const MatchResult got = finder.search_buffer(buffer.data(), buffer.size(), offset, s1, e1);
                    const MatchResult want = engine.search_buffer(buffer.data(), buffer.size(), offset, s2, e2);
                    ASSERT_EQ(got, want) << "literal '" << literal << "' at " << offset << " in '" << buffer << "'";
                    if (got == MatchResult::match) {
                        ASSERT_EQ(s1, s2) << "literal '" << literal << "' at " << offset << " in '" << buffer << "'";
                        ASSERT_EQ(e1, e2);
                    }
                }
            }
        }
    }
}

// What the scanner learns of a pattern before it picks its road.
TEST(PatternAnalysis, LineFeedsLiteralsAndAlternatives)
{
    struct Case {
        const char* pattern;
        bool cannot_match_line_feed;
        std::optional<std::string> literal;
        std::vector<std::string_view> alternatives;
    };
    const std::vector<Case> cases{
        {"hello", true, "hello", {"hello"}},
        {"file\\.txt", true, "file.txt", {"file\\.txt"}},
        {"C:\\\\temp", true, "C:\\temp", {"C:\\\\temp"}},
        {"foo.*bar", true, std::nullopt, {"foo.*bar"}},
        {"[^x]y", false, std::nullopt, {"[^x]y"}},
        {"[[:space:]]c", false, std::nullopt, {"[[:space:]]c"}},
        {"[]a]b", true, std::nullopt, {"[]a]b"}},
        {"d(?=\n)", false, std::nullopt, {"d(?=\n)"}},
        {"a\\sb", false, std::nullopt, {"a\\sb"}},
        {"\\x{0a}", false, std::nullopt, {"\\x{0a}"}},
        {"\\x{41}\\x{2c}", true, std::nullopt, {"\\x{41}\\x{2c}"}},
        {"Holmes|Watson", true, std::nullopt, {"Holmes", "Watson"}},
        {"a|(b|c)|[|]|d\\|e", true, std::nullopt, {"a", "(b|c)", "[|]", "d\\|e"}},
        {"", true, "", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cannot_match_line_feed(c.pattern), c.cannot_match_line_feed) << c.pattern;
        EXPECT_EQ(literal_of(c.pattern), c.literal) << c.pattern;
        EXPECT_EQ(top_level_alternatives(c.pattern), c.alternatives) << c.pattern;
    }
}

}  // namespace
}  // namespace program
