// The byte finders: the search for either of two bytes against a plain loop,
// and the literal finder against the regex engine, at every offset of
// generated buffers.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "scanning/byte_finders.h"
#include "scanning/matcher.h"

namespace program {
namespace {

// Against a plain loop, over random buffers of a few bytes, from every offset.
TEST(ByteFinders, FindEitherFindsTheFirstOfTwoBytes)
{
    std::mt19937 random(11);
    const std::string alphabet = "abcxy\n\xff";
    for (int round = 0; round < 300; ++round) {
        std::string buffer(std::uniform_int_distribution<int>(0, 200)(random), ' ');
        for (char& c : buffer) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        for (const auto& [a, b] : {std::pair{'x', 'y'}, std::pair{'\n', '\n'}, std::pair{'\xff', 'a'}}) {
            for (std::size_t from = 0; from <= buffer.size(); ++from) {
                const char* want = nullptr;
                for (std::size_t i = from; i < buffer.size() && !want; ++i)
                    if (buffer[i] == a || buffer[i] == b) want = buffer.data() + i;
                EXPECT_EQ(find_either(buffer.data() + from, buffer.size() - from, static_cast<unsigned char>(a),
                                      static_cast<unsigned char>(b)),
                          want)
                    << "round " << round << ", from " << from;
            }
        }
    }
}

TEST(ByteFinders, LiteralFinderFindsWhatTheRegexEngineFinds)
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
}  // namespace
}  // namespace program
