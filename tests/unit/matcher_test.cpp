// The literal finder against the regex engine: for literals of one to
// several bytes, either case, at every offset of generated buffers, both
// give the same first match.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scanning/matcher.h"

namespace program {
namespace {

TEST(Matcher, LiteralFinderFindsWhatTheRegexEngineFinds)
{
    std::mt19937 random(7);
    const std::string alphabet = "aAbBsS kK\n.";
    for (const bool ignore_case : {false, true}) {
        for (const std::string literal : {"a", "S", "ab", "Sk", "aSk", "s\\.k", "bbbb", "kaSbk a"}) {
            Matcher finder(literal, ignore_case);
            Matcher engine("(" + literal + ")", ignore_case);  // a group: the regex engine's own search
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

}  // namespace
}  // namespace program
