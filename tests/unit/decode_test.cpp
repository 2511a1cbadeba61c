// Decoding: strict UTF-8, universal line ends, punctuation deletion, and
// conversion from another default encoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/punctuation.h"
#include "platform/charset.h"
#include "scanning/decode.h"

namespace program {
namespace {

const char* name(Kernel kernel)
{
    switch (kernel) {
    case Kernel::bytewise: return "bytewise";
    case Kernel::sse2: return "SSE2";
    case Kernel::avx2: return "AVX2";
    }
    return "?";
}

// The text through every kernel the processor runs; each must give the
// same, which is returned.
std::optional<std::string> normalise(std::string bytes, bool drop_punctuation)
{
    const DropTable table = drop_table(program::punctuation_set());
    std::optional<std::optional<std::string>> first;
    for (const Kernel kernel : available_kernels()) {
        ReadBuffer scratch;
        const auto decoded =
            normalise_text(bytes.data(), bytes.size(), drop_punctuation ? &table : nullptr, scratch, kernel);
        std::optional<std::string> text;
        if (decoded) {
            text = std::string(decoded->text);
            EXPECT_EQ(decoded->line_feeds, std::count(text->begin(), text->end(), '\n')) << name(kernel);
        }
        if (first)
            EXPECT_EQ(text, *first) << name(kernel);
        else
            first = text;
    }
    return *first;
}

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
    EXPECT_EQ(normalise(GetParam().input, GetParam().drop), GetParam().expected);
}

// Long enough inputs also pass through the eight-bytes-at-a-time path.
const std::string long_ascii = "The quick brown fox, jumps over the lazy dog!";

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

// The check that lets CR LF text be searched as it stands: line feeds
// counted, CRs noted, and a CR without an LF after it found wherever it is
// (the vector loop, its last byte, the bytewise tail), whatever was expected.
TEST(CheckText, NotesCrsAndLoneOnes)
{
    struct Case {
        std::string text;
        std::int64_t line_feeds;
        bool crs, lone;
    };
    const std::string block(64, 'a');
    const std::vector<Case> cases{
        {"", 0, false, false},
        {block + "\n" + block + "\n", 2, false, false},
        {block + "\r\n" + block + "\r\n", 2, true, false},
        {std::string(31, 'a') + "\r\n" + block, 1, true, false},  // a pair across two rounds
        {std::string(31, 'a') + "\ra" + block, 0, true, true},
        {std::string(63, 'a') + "\r\n" + block + block, 1, true, false},  // across two 64-byte rounds
        {std::string(63, 'a') + "\ra" + block + block, 0, true, true},
        {std::string(200, 'a') + "\xc3\xa9\r\n" + block + block + "\r", 1, true, true},
        {block + "\r\n" + block + "x\ry\n" + block, 2, true, true},
        {block + "\r", 0, true, true},  // a CR at the very end ends a line of its own
        {"a\r\nb\rc", 1, true, true},
        {"caf\xc3\xa9\r\n" + block, 1, true, false},
    };
    // Long runs of ASCII fill a vector tally (127 rounds) many times over.
    std::string long_crlf, long_lone;
    for (int i = 0; i < 300; ++i) long_crlf += std::string(62, 'a') + "\r\n";
    long_lone = long_crlf + std::string(9000, 'b') + "\rc" + long_crlf;
    std::vector<Case> all = cases;
    all.push_back({long_crlf, 300, true, false});
    all.push_back({long_lone, 600, true, true});
    all.push_back({std::string(20000, '\n'), 20000, false, false});
    for (const Kernel kernel : available_kernels()) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (const bool expect : {false, true}) {
                const auto got = check_text(all[i].text.data(), all[i].text.size(), expect, kernel);
                ASSERT_TRUE(got.has_value()) << "case " << i << ", " << name(kernel);
                EXPECT_EQ(got->line_feeds, all[i].line_feeds) << "case " << i << ", " << name(kernel);
                EXPECT_EQ(got->carriage_returns, all[i].crs) << "case " << i << ", " << name(kernel);
                if (all[i].crs) {
                    EXPECT_EQ(got->lone_carriage_return, all[i].lone)
                        << "case " << i << ", expecting " << expect << ", " << name(kernel);
                }
            }
        }
        EXPECT_FALSE(check_text("ok \xff", 4, false, kernel).has_value()) << name(kernel);
        const std::string late = std::string(5000, 'a') + "\xff";
        EXPECT_FALSE(check_text(late.data(), late.size(), false, kernel).has_value()) << name(kernel);
    }
}

// The names each system gives the same character sets.
#ifdef _WIN32
const char* const latin1_name = "CP1252";
#else
const char* const latin1_name = "ISO-8859-1";
#endif

TEST(Utf8Converter, ConvertsOtherEncodingsStrictlyPieceByPiece)
{
    ReadBuffer out;
    platform::Utf8Converter latin1(latin1_name);
    ASSERT_TRUE(latin1.ok());
    const std::string text = "caf\xe9\r\n";
    EXPECT_EQ(latin1.convert(text.data(), text.size(), out), text.size());
    EXPECT_EQ(std::string(out.data(), out.size()), "caf\xc3\xa9\r\n");

    // A character split between two pieces waits for the second.
    out.set_size(0);
#ifdef _WIN32
    platform::Utf8Converter split("CP932");  // Shift JIS: a lead byte, then a trail byte
    const std::string bytes(
        "\x82\xa0"
        "a",
        3);
    EXPECT_EQ(split.convert(bytes.data(), 1, out), 0u);
    EXPECT_EQ(split.convert(bytes.data(), 3, out), 3u);
    EXPECT_EQ(std::string(out.data(), out.size()),
              "\xe3\x81\x82"
              "a");
#else
    platform::Utf8Converter split("UTF-16LE");
    const std::string wide("h\0i\0", 4);
    EXPECT_EQ(split.convert(wide.data(), 3, out), 2u);
    EXPECT_EQ(split.convert(wide.data() + 2, 2, out), 2u);
    EXPECT_EQ(std::string(out.data(), out.size()), "hi");

    platform::Utf8Converter ascii("ASCII");
    const std::string not_ascii = "caf\xe9";
    EXPECT_FALSE(ascii.convert(not_ascii.data(), not_ascii.size(), out).has_value());
#endif
    EXPECT_FALSE(platform::Utf8Converter("NO-SUCH-CHARSET").ok());
}

}  // namespace
}  // namespace program
