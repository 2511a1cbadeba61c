// Decoding: strict UTF-8, universal line ends and punctuation deletion,
// through every kernel the processor runs, each row after every padding, and
// against a plain loop on random texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/punctuation.h"
#include "scanning/bytes/decode.h"
#include "support/padding.h"
#include "support/printers.h"

namespace program {
namespace {

using testing_support::kernel_name;

// The text through every kernel the processor runs; each must give the
// same, which is returned.
std::optional<std::string> normalise(std::string bytes, bool drop_punctuation)
{
    const DropSet table(program::punctuation_set());
    // The outer layer is empty until a kernel has run, the inner one when that kernel rejected the
    // text. With a single layer, a rejection by the first kernel would look like no result yet,
    // and a later kernel that accepted the text would go unnoticed.
    std::optional<std::optional<std::string>> first;
    for (const Kernel kernel : available_kernels()) {
        ReadBuffer scratch;
        const auto decoded =
            normalise_text(bytes.data(), bytes.size(), drop_punctuation ? &table : nullptr, scratch, kernel);
        std::optional<std::string> text;
        if (decoded) {
            // Made a string of its own because scratch ends with this turn of the loop, while the
            // text is compared and returned later.
            text = std::string(decoded->text);
            // Counted in the result, not the input: "a\r\nb\rc" holds one LF byte but has to
            // report 2.
            EXPECT_EQ(decoded->line_feeds, std::count(text->begin(), text->end(), '\n')) << kernel_name(kernel);
        }
        if (first)
            EXPECT_EQ(text, *first) << kernel_name(kernel);
        else
            first = text;
    }
    // Relies on at least one kernel having run; otherwise there is no value to take.
    return *first;
}

// An expected without a value means the whole text must be rejected, unlike the empty string,
// which the row named empty expects as a good result.
struct DecodeCase {
    const char* name;
    std::string input;
    bool drop;
    std::optional<std::string> expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, Normalises)
{
    // The padding letter is ASCII, no punctuation and no line end, so it comes out unchanged in
    // front of the expected text with deletion on or off. A rejected text stays rejected after any
    // padding.
    testing_support::for_each_padding(GetParam().input, 'a', [](const std::string& text, std::size_t pad) {
        const auto& expected = GetParam().expected;
        EXPECT_EQ(normalise(text, GetParam().drop), expected ? std::string(pad, 'a') + *expected : expected)
            << "after " << pad << " bytes";
    });
}

// Long enough inputs also pass through the eight-bytes-at-a-time path.
const std::string long_ascii = "The quick brown fox, jumps over the lazy dog!";

// In cr_cr_lf the first CR ends a line alone and the second pairs with the LF, so two line feeds
// come out. Among the rejected rows, c0 af and e0 80 af spell 2f in more bytes than it needs, ed
// a0 80 is the surrogate U+D800, and f4 90 80 80 is U+110000, one past the last code point. The
// bad byte of late_invalid follows 90 good ones, so a good start must not be returned on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTable,
    testing::Values(
        DecodeCase{"lf_kept", "a\nb\n", false, "a\nb\n"}, DecodeCase{"crlf", "a\r\nb\r\nc", false, "a\nb\nc"},
        DecodeCase{"lone_cr", "a\rb\r", false, "a\nb\n"}, DecodeCase{"mixed", "1\r\n2\r3\n\r\n", false, "1\n2\n3\n\n"},
        DecodeCase{"cr_cr_lf", "a\r\r\nb", false, "a\n\nb"},
        DecodeCase{"long_crlf", long_ascii + "\r\n" + long_ascii, false, long_ascii + "\n" + long_ascii},
        DecodeCase{"long_lone_cr", long_ascii + "\r" + long_ascii + "\r\n", false,
                   long_ascii + "\n" + long_ascii + "\n"},
        DecodeCase{"long_crlf_punctuation", long_ascii + "\r\n" + long_ascii + "\r" + long_ascii, true,
                   "The quick brown fox jumps over the lazy dog\nThe quick brown fox jumps over the lazy dog\n"
                   "The quick brown fox jumps over the lazy dog"},
        DecodeCase{"punctuation", "Hello, World!\r\n", true, "Hello World\n"},
        DecodeCase{"long_punctuation", long_ascii + long_ascii, true,
                   "The quick brown fox jumps over the lazy dogThe quick brown fox jumps over the lazy dog"},
        DecodeCase{"multibyte_kept", "caf\xc3\xa9, \xe2\x82\xac!", true, "caf\xc3\xa9 \xe2\x82\xac"},
        DecodeCase{"ascii_after_multibyte", "\xc3\xa9" + long_ascii + "\r\n" + long_ascii, true,
                   "\xc3\xa9The quick brown fox jumps over the lazy dog\nThe quick brown fox jumps over the lazy dog"},
        DecodeCase{"four_byte", "\xf0\x9f\x98\x80", false, "\xf0\x9f\x98\x80"},
        DecodeCase{"latin1_byte", "caf\xe9\n", false, std::nullopt},
        DecodeCase{"late_invalid", long_ascii + long_ascii + "\xff", false, std::nullopt},
        DecodeCase{"overlong", "\xc0\xaf", false, std::nullopt},
        DecodeCase{"overlong_three", "\xe0\x80\xaf", false, std::nullopt},
        DecodeCase{"surrogate", "\xed\xa0\x80", false, std::nullopt},
        DecodeCase{"past_max", "\xf4\x90\x80\x80", false, std::nullopt},
        DecodeCase{"truncated", "ok \xe2\x82", true, std::nullopt},
        DecodeCase{"lone_continuation", "\x80", false, std::nullopt}, DecodeCase{"empty", "", true, ""},
        DecodeCase{"many_lines", std::string(20000, '\n') + "x\n", false, std::string(20000, '\n') + "x\n"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// The block loops that close up deleted bytes and CRs, against a plain loop
// a byte at a time, on random texts of long ASCII runs, punctuation, every
// kind of line end and characters past ASCII.
TEST(Normalise, AgreesWithAPlainLoopOnRandomTexts)
{
    // The table in normalise is built from this same set, so the test checks how bytes are
    // deleted, not which ones belong to the set.
    const std::string punctuation = program::punctuation_set();
    // Makes no UTF-8 check, so it is a fair measure only for valid texts; the pieces below are
    // each valid, and so is any joining of them.
    const auto plain = [&](const std::string& text, bool drop) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A CR writes the line feed itself and skips an LF right behind it, so "\r\r\n" gives
            // two line feeds.
            if (text[i] == '\r') {
                out += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else if (!drop || punctuation.find(text[i]) == std::string::npos) {
                out += text[i];
            }
        }
        return out;
    };
    // A fixed seed with plain remainders, not the library's distributions, gives the same texts
    // under every standard library.
    std::mt19937 random(20261217);
    // Pieces also act on their neighbours: "\r" followed by "\n" becomes one CR LF pair. The run
    // of 70 is longer than two 32-byte blocks.
    const std::vector<std::string> pieces{
        "a",   "the ",        "Hello, World!",      "\n",           "\r\n", "\r", "\r\r\n",
        "...", "caf\xc3\xa9", std::string(70, 'x'), "{[(<'\"`>)]}~"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // A lower bound, not the exact size: whole pieces are added until it is reached, so a text
        // can run up to 69 bytes over, and 0 leaves it empty.
        const std::size_t length = random() % 3000;
        while (text.size() < length) text += pieces[random() % pieces.size()];
        for (const bool drop : {false, true}) {
            SCOPED_TRACE("round " + std::to_string(round) + (drop ? ", deleting punctuation" : ""));
            // The plain loop returns a string in every case, so a rejection by normalise fails
            // here as well.
            EXPECT_EQ(normalise(text, drop), plain(text, drop));
        }
    }
}

}  // namespace
}  // namespace program
