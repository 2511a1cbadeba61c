// The byte finders, each through every kernel the processor runs: line feeds
// counted over a table of texts (each after every padding), line ends found,
// either of two bytes and the literal finder against plain loops over random
// buffers from every offset, and the literal finder against the regex engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/bytes/byte_finders.h"
#include "scanning/bytes/lines.h"
#include "scanning/matching/matcher.h"
#include "support/padding.h"
#include "support/printers.h"

namespace program {
namespace {

using testing_support::kernel_name;

// Checks each finder by comparing its answer with one worked out a simpler way: a count written in
// a table, positions read off a short fixed text, a loop over single bytes, or a second matcher
// made to use the regex engine. Table rows go from the instantiation through the padding helper
// into the loop over kernels, so one row is tried at many places relative to a block's edges. The
// random tests draw buffers from generators with fixed seeds and search from every offset, the
// buffer's end included; a mismatch there ends the test at once.
struct CountCase {
    const char* name;
    std::string text;
    std::int64_t line_feeds;
};

// GoogleTest finds this function through the argument's type, so it has to stay in the struct's
// namespace. Printing the name alone keeps thousands of raw bytes out of the output.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class CountLineFeeds : public testing::TestWithParam<CountCase> {};

TEST_P(CountLineFeeds, ThroughEveryKernel)
{
    // The padding must not be a line feed, or the expected count would change with it. An 'x'
    // moves the text along and leaves the count as it is.
    testing_support::for_each_padding(GetParam().text, 'x', [](const std::string& text, std::size_t pad) {
        for (const Kernel kernel : available_kernels())
            EXPECT_EQ(count_line_feeds(text.data(), text.size(), kernel), GetParam().line_feeds)
                << kernel_name(kernel) << ", after " << pad << " bytes";
    });
}

// The first line feed is at 0, so the count is n / 3 rounded up: for 20000 they sit at 0, 3 and so
// on to 19998, which makes the table's 6667.
std::string every_third_a_line_feed(std::size_t n)
{
    std::string text(n, 'x');
    for (std::size_t i = 0; i < n; i += 3) text[i] = '\n';
    return text;
}

// A byte holds at most 255, so a kernel that tallies per byte over 32-byte blocks must empty its
// tallies within 255 blocks; 255 * 32 + 7 = 8167 line feeds go past that and leave a tail of 7.
// The byte 0x8a is 0x0a with its top bit set, so a comparison that ignored that bit would count 65
// instead of 1. The names become parts of test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountLineFeeds,
    testing::Values(CountCase{"empty", "", 0}, CountCase{"one_alone", "\n", 1},
                    CountCase{"none", std::string(100, 'a'), 0},
                    CountCase{"last_of_a_16_byte_block", std::string(15, 'a') + "\n", 1},
                    CountCase{"first_after_a_32_byte_block", std::string(32, 'a') + "\n", 1},
                    CountCase{"high_bytes_are_no_line_feeds", std::string(64, '\x8a') + "\n", 1},
                    CountCase{"only_line_feeds_past_a_full_tally", std::string(255 * 32 + 7, '\n'), 255 * 32 + 7},
                    CountCase{"every_third_across_many_tallies", every_third_a_line_feed(20000), 6667}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(ByteFinders, LineEndsForwardsAndBack)
{
    // The line feeds sit at 2, 5 and 6, and the size is 11. An end is the place just past the line
    // feed, so the line at 0 ends at 3.
    const std::string text = "ab\ncd\n\nlast";
    EXPECT_EQ(line_end(text.data(), text.size(), 0), 3u);
    EXPECT_EQ(line_end(text.data(), text.size(), 2), 3u);  // from the LF itself
    EXPECT_EQ(line_end(text.data(), text.size(), 6), 7u);
    EXPECT_EQ(line_end(text.data(), text.size(), 8), text.size());  // the last line has no LF
    EXPECT_EQ(last_line_feed(text.data(), text.size()), text.data() + 6);
    // Only bytes before the given size count: with 6, the line feed at 6 is outside and the one at
    // 5 is found.
    EXPECT_EQ(last_line_feed(text.data(), 6), text.data() + 5);
    EXPECT_EQ(last_line_feed(text.data(), 2), nullptr);
    EXPECT_EQ(last_line_feed(text.data(), 0), nullptr);
    // The line around a place, looking back no further than a line start.
    EXPECT_EQ(line_around(text.data(), 0, text.size(), 0), (Span{0, 3}));
    EXPECT_EQ(line_around(text.data(), 0, text.size(), 4), (Span{3, 6}));
    EXPECT_EQ(line_around(text.data(), 0, text.size(), 5), (Span{3, 6}));  // at its LF
    EXPECT_EQ(line_around(text.data(), 0, text.size(), 6), (Span{6, 7}));  // an empty line
    // The limit of 3 is no line start for 9: the line feed at 6 is nearer, so the line begins at
    // 7.
    EXPECT_EQ(line_around(text.data(), 3, text.size(), 9), (Span{7, text.size()}));
    EXPECT_EQ(line_around(text.data(), 7, text.size(), 7), (Span{7, text.size()}));
}

// The literal finder against a plain search, through every kernel, over
// random buffers of few letters (so that matches and near misses abound),
// from every offset: plain bytes, either case, and letter-case variants.
TEST(ByteFinders, LiteralFinderFindsWhatAPlainSearchFinds)
{
    std::mt19937 random(13);
    const std::string alphabet = "aAbBsS kK\n.";
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    };
    // Where variants is not empty, it alone decides what matches and the plain search ignores
    // fold. Each variant must be as long as bytes, since the plain search cuts out and reports
    // that many bytes.
    struct Literal {
        std::string bytes;
        bool fold;
        std::vector<std::string> variants;
    };
    // With the variants Sk and sK, the buffers' sk and SK are near misses that must not match,
    // though folding would accept them.
    const std::vector<Literal> literals{
        {"a", false, {}},      {"S", true, {}},     {"ab", false, {}},           {"Sk", true, {}},
        {"kaSbk a", true, {}}, {"bbbb", false, {}}, {"Sk", false, {"Sk", "sK"}}, {"kaS", false, {"kaS", "KAs", "kas"}}};
    for (const Literal& l : literals) {
        for (const Kernel kernel : available_kernels()) {
            const LiteralFinder finder(l.bytes, l.fold, l.variants, kernel);
            for (int round = 0; round < 100; ++round) {
                std::string buffer(std::uniform_int_distribution<int>(0, 120)(random), ' ');
                for (char& c : buffer)
                    c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                for (std::size_t offset = 0; offset <= buffer.size(); ++offset) {
                    std::optional<Span> want;
                    // Adding to the position, rather than subtracting the literal's length from
                    // the size, avoids an unsigned wrap when the buffer is the shorter one. The
                    // loop stops at the first match, so want is the leftmost.
                    for (std::size_t at = offset; at + l.bytes.size() <= buffer.size() && !want; ++at) {
                        const std::string here = buffer.substr(at, l.bytes.size());
                        const bool match =
                            !l.variants.empty()
                                ? std::find(l.variants.begin(), l.variants.end(), here) != l.variants.end()
                                : (l.fold ? lower(here) == lower(l.bytes) : here == l.bytes);
                        if (match) want = Span{at, at + l.bytes.size()};
                    }
                    ASSERT_EQ(finder.find(buffer.data(), buffer.size(), offset), want)
                        << "'" << l.bytes << "' at " << offset << " in '" << buffer << "', " << kernel_name(kernel);
                }
            }
        }
    }
}

// Where the literal's rarest byte is common after all (a source map's
// capitals), the search turns to the pair of its rarest bytes part of the
// way through, and where that pair is as common (JSON's quotes), to the pair
// rarest in the text ahead: the same first match as a plain search, wherever
// the match stands against the turns (planted at each place of the first
// stretch, and at random), and none where there is none; in either case of
// its letters where it folds them.
TEST(ByteFinders, LiteralFinderWhoseRareByteIsCommonFindsWhatAPlainSearchFinds)
{
    std::mt19937 random(17);
    std::string map, json;
    while (map.size() < 3000) map += "AAAA,SAAS,CAAC;AACA,SAAS;";
    while (json.size() < 3000) json += R"({"name":"item1","kind":"Colour"},)";
    const auto lowered = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    auto check = [&](const LiteralFinder& finder, const std::string& literal, bool fold, const std::string& buffer,
                     std::size_t offset, Kernel kernel) {
        const std::size_t at = fold ? std::string_view(lowered(buffer)).find(lowered(literal), offset)
                                    : std::string_view(buffer).find(literal, offset);
        const std::optional<Span> want =
            at == std::string_view::npos ? std::nullopt : std::optional(Span{at, at + literal.size()});
        ASSERT_EQ(finder.find(buffer.data(), buffer.size(), offset), want)
            << "'" << literal << "' from " << offset << " in " << buffer.size() << " bytes, " << kernel_name(kernel);
    };
    const struct {
        const std::string& text;
        std::string literal;
        bool fold;
    } cases[] = {{map, "useState", false},    {map, "SAASx", false},      {map, "S;", false},      {map, "CAAS", false},
                 {json, "\"colour\"", false}, {json, "\"colour\"", true}, {json, "\"kind\"", true}};
    for (const auto& [text, literal, fold] : cases) {
        for (const Kernel kernel : available_kernels()) {
            const LiteralFinder finder(literal, fold, {}, kernel);
            for (std::size_t planted = 0; planted < 600; ++planted) {
                std::string buffer = text;
                buffer.insert(planted, literal);
                check(finder, literal, fold, buffer, 0, kernel);
            }
            for (int round = 0; round < 200; ++round) {
                std::string buffer = text.substr(0, std::uniform_int_distribution<std::size_t>(0, text.size())(random));
                if (std::bernoulli_distribution(0.5)(random))
                    buffer.insert(std::uniform_int_distribution<std::size_t>(0, buffer.size())(random), literal);
                for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, buffer.size() / 3, buffer.size()})
                    check(finder, literal, fold, buffer, offset, kernel);
            }
        }
    }
}

// A line holds a chain where its literals stand in it in order, none
// overlapping the one before, through every kernel; a literal whose rarest
// byte stands often in the line (its false starts turn the search to pairs).
TEST(ByteFinders, LiteralChainFindsLiteralsInOrder)
{
    const std::string many_s(300, 'S');
    struct Case {
        std::vector<std::string> chain;
        std::string line;
        bool holds;
    };
    const std::vector<Case> cases{
        {{"ab", "ba"}, "abba", true},
        {{"ab", "ba"}, "ab ba", true},
        {{"ab", "ba"}, "xxabyyba", true},
        {{"ab", "ba"}, "ababba", true},
        {{"ab", "ba"}, "aba", false},
        {{"ab", "ba"}, "baab", false},
        {{"ab", "ba"}, "ab", false},
        {{"ab", "ba"}, "", false},
        {{"ab", "ba"}, "a b ba", false},
        {{"", ""}, "", true},
        {{"", "b", ""}, "abc", true},
        {{"\xc3\xa9", "\xc3\xbc"}, "caf\xc3\xa9 \xc3\xbc", true},
        {{"import", "from", "react"}, "import x from 'react'", true},
        {{"import", "from", "react"}, "react from import", false},
        {{"use", "State"}, "use" + many_s + "State", true},
        {{"use", "State"}, "use" + many_s + "Stat", false},
        {{"State", "use"}, "use" + many_s + "State", false},
    };
    for (const Kernel kernel : available_kernels())
        for (const Case& c : cases)
            EXPECT_EQ(LiteralChain(c.chain, kernel).matches(c.line), c.holds)
                << "'" << c.line.substr(0, 40) << "', " << kernel_name(kernel);
}

// Against a plain loop, through every kernel, from every offset of random buffers.
TEST(ByteFinders, FindEitherFindsTheFirstOfTwoBytes)
{
    std::mt19937 random(11);
    // The pair of line feeds checks that both bytes may be the same; 0xff is negative where char
    // is signed, hence the casts to unsigned char in the call.
    for (const auto& [a, b] : {std::pair{'x', 'y'}, std::pair{'\n', '\n'}, std::pair{'\xff', 'a'}}) {
        for (int round = 0; round < 300; ++round) {
            // Filler with a few of either byte planted, so that blocks without one come first.
            std::string buffer(std::uniform_int_distribution<int>(0, 300)(random), 'c');
            // Planted bytes may land on one another, so three draws can leave fewer than three. An
            // empty buffer is ruled out before a place is drawn, as size() - 1 would wrap.
            for (int planted = std::uniform_int_distribution<int>(0, 3)(random); planted > 0 && !buffer.empty();
                 --planted)
                buffer[std::uniform_int_distribution<std::size_t>(0, buffer.size() - 1)(random)] =
                    std::bernoulli_distribution(0.5)(random) ? a : b;
            for (std::size_t from = 0; from <= buffer.size(); ++from) {
                // Stays null when neither byte lies at or after from, and find_either must then
                // return null too.
                const char* want = nullptr;
                for (std::size_t i = from; i < buffer.size() && !want; ++i)
                    if (buffer[i] == a || buffer[i] == b) want = buffer.data() + i;
                for (const Kernel kernel : available_kernels())
                    ASSERT_EQ(find_either(buffer.data() + from, buffer.size() - from, static_cast<unsigned char>(a),
                                          static_cast<unsigned char>(b), kernel),
                              want)
                        << "round " << round << ", from " << from << ", " << kernel_name(kernel);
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
            // Both matchers serve all 200 buffers and every offset, so a search must not depend on
            // what an earlier one left behind.
            auto finder = *Matcher::make(literal, ignore_case);
            auto engine = *Matcher::make("(" + literal + ")", ignore_case, {},
                                         BufferSearch::regex);  // the regex engine's own search
            for (int round = 0; round < 200; ++round) {
                std::string buffer(std::uniform_int_distribution<int>(0, 90)(random), ' ');
                for (char& c : buffer)
                    c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                for (std::size_t offset = 0; offset <= buffer.size(); ++offset) {
                    const auto got = finder.search_buffer(buffer.data(), buffer.size(), offset);
                    const auto want = engine.search_buffer(buffer.data(), buffer.size(), offset);
                    // Finding nothing must still give a value, as with the empty rest at the last
                    // offset; only then may both results be dereferenced.
                    ASSERT_TRUE(got && want);
                    ASSERT_EQ(*got, *want) << "literal '" << literal << "' at " << offset << " in '" << buffer << "'";
                }
            }
        }
    }
}
}  // namespace
}  // namespace program
