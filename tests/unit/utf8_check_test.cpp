// The check every road starts with: strict UTF-8, line feeds counted and CRs
// noted, through every kernel the processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/bytes/decode.h"
#include "support/padding.h"
#include "support/printers.h"

namespace program {
namespace {

using testing_support::kernel_name;

// The check that lets CR LF text be searched as it stands: line feeds
// counted, CRs noted, and a CR without an LF after it found wherever it is
// (the vector loop, its last byte, the bytewise tail), whatever was expected,
// and after every padding.
TEST(CheckText, NotesCrsAndLoneOnes)
{
    struct Case {
        const char* name;
        std::string text;
        std::int64_t line_feeds;
        bool crs, lone;
    };
    const std::string block(64, 'a');
    const std::vector<Case> cases{
        {"empty", "", 0, false, false},
        {"line_feeds", block + "\n" + block + "\n", 2, false, false},
        {"cr_lf_pairs", block + "\r\n" + block + "\r\n", 2, true, false},
        {"pair_across_two_rounds", std::string(31, 'a') + "\r\n" + block, 1, true, false},
        {"lone_cr_at_a_round_end", std::string(31, 'a') + "\ra" + block, 0, true, true},
        {"pair_across_two_64_byte_rounds", std::string(63, 'a') + "\r\n" + block + block, 1, true, false},
        {"lone_cr_at_a_64_byte_round_end", std::string(63, 'a') + "\ra" + block + block, 0, true, true},
        {"lone_cr_last_after_a_character", std::string(200, 'a') + "\xc3\xa9\r\n" + block + block + "\r", 1, true,
         true},
        {"lone_cr_between_pairs", block + "\r\n" + block + "x\ry\n" + block, 2, true, true},
        {"cr_at_the_very_end_ends_a_line", block + "\r", 0, true, true},
        {"short_with_a_lone_cr", "a\r\nb\rc", 1, true, true},
        {"pair_after_a_character", "caf\xc3\xa9\r\n" + block, 1, true, false},
    };
    // Long runs of ASCII fill a vector tally (127 rounds) many times over.
    std::string long_crlf, long_lone;
    for (int i = 0; i < 300; ++i) long_crlf += std::string(62, 'a') + "\r\n";
    long_lone = long_crlf + std::string(9000, 'b') + "\rc" + long_crlf;
    std::vector<Case> all = cases;
    all.push_back({"long_cr_lf", long_crlf, 300, true, false});
    all.push_back({"long_with_a_lone_cr", long_lone, 600, true, true});
    all.push_back({"many_line_feeds", std::string(20000, '\n'), 20000, false, false});
    for (const Kernel kernel : available_kernels()) {
        for (const Case& c : all) {
            testing_support::for_each_padding(c.text, 'a', [&](const std::string& text, std::size_t pad) {
                for (const bool expect : {false, true}) {
                    SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(pad) + " bytes, " +
                                 kernel_name(kernel) + (expect ? ", expecting CRs" : ""));
                    const auto got = check_bytes(text.data(), text.size(), expect, kernel);
                    ASSERT_TRUE(got.has_value());
                    EXPECT_EQ(got->line_feeds, c.line_feeds);
                    EXPECT_EQ(got->carriage_returns, c.crs);
                    if (c.crs) {
                        EXPECT_EQ(got->lone_carriage_return, c.lone);
                    }
                }
            });
        }
        EXPECT_FALSE(check_bytes("ok \xff", 4, false, kernel).has_value()) << kernel_name(kernel);
        const std::string late = std::string(5000, 'a') + "\xff";
        EXPECT_FALSE(check_bytes(late.data(), late.size(), false, kernel).has_value()) << kernel_name(kernel);
    }
}

// On random texts, through the vector loop, the bytewise steps around
// characters past ASCII, and those characters, the check agrees with a plain
// loop: line feeds counted, CRs and lone CRs noted, and every watched byte in
// the span noted, which is empty where there is none.
TEST(CheckText, AgreesWithAPlainLoopOnRandomTexts)
{
    std::mt19937 random(20261216);
    const std::vector<std::string> pieces{
        "a", "the ", "S", "s", "\n", "\r\n", "\r", "caf\xc3\xa9", std::string(200, 'x')};
    const std::vector<WatchedBytes> watches{{'S', 'S'}, {'s', 'S'}, {0xc3, 0xc3}, {'\r', 'x'}};
    for (int round = 0; round < 300; ++round) {
        // Mostly one piece over and over, so that some texts hold no watched byte at all.
        std::string text;
        const std::size_t common = random() % pieces.size();
        const std::size_t length = random() % 30000;
        while (text.size() < length) text += pieces[random() % 50 == 0 ? random() % pieces.size() : common];
        bool lone = false;
        for (std::size_t i = 0; i < text.size(); ++i)
            lone |= text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
        const auto line_feeds = std::count(text.begin(), text.end(), '\n');
        const bool crs = text.find('\r') != std::string::npos;
        for (const WatchedBytes watch : watches) {
            std::size_t first = SIZE_MAX, last = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                if (c == watch.a || c == watch.b) {
                    first = std::min(first, i);
                    last = i;
                }
            }
            for (const Kernel kernel : available_kernels()) {
                SCOPED_TRACE("round " + std::to_string(round) + ", watching " + std::to_string(watch.a) + " and " +
                             std::to_string(watch.b) + ", " + kernel_name(kernel));
                const auto got = check_bytes(text.data(), text.size(), random() % 2 == 0, kernel, watch);
                ASSERT_TRUE(got.has_value());
                EXPECT_EQ(got->line_feeds, line_feeds);
                EXPECT_EQ(got->carriage_returns, crs);
                if (crs) {
                    EXPECT_EQ(got->lone_carriage_return, lone);
                }
                std::size_t last_mark = 0;
                for (const LineFeedMark mark : got->line_marks.all()) {
                    EXPECT_GT(mark.at, last_mark);
                    EXPECT_LE(mark.at, text.size());
                    EXPECT_EQ(mark.line_feeds, std::count(text.begin(), text.begin() + mark.at, '\n')) << mark.at;
                    last_mark = mark.at;
                }
                if (first == SIZE_MAX) {
                    EXPECT_GE(got->watched_from, got->watched_to);
                } else {
                    EXPECT_LE(got->watched_from, first);
                    EXPECT_GT(got->watched_to, last);
                }
            }
        }
    }
    // A long run of ASCII leaves marks all along it, one at most every few kilobytes.
    const std::string lines = [] {
        std::string s;
        while (s.size() < 100000) s += "line " + std::to_string(s.size()) + "\n";
        return s;
    }();
    for (const Kernel kernel : available_kernels()) {
        if (kernel == Kernel::bytewise) continue;
        const auto got = check_bytes(lines.data(), lines.size(), false, kernel);
        ASSERT_TRUE(got.has_value());
        EXPECT_GE(got->line_marks.all().size(), lines.size() / (2 * LineFeedMarks::spacing)) << kernel_name(kernel);
    }

    // Nothing watched: the whole text may hold what the search needs.
    const auto unwatched = check_bytes("abc\n", 4, false);
    ASSERT_TRUE(unwatched.has_value());
    EXPECT_EQ(unwatched->watched_from, 0u);
    EXPECT_EQ(unwatched->watched_to, 4u);
}

// Whether `s` is UTF-8 as RFC 3629 has it, a character at a time: the
// plain check that the kernels' vector check of whole blocks must agree with.
bool plain_utf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xc2 && c <= 0xdf ? 2
                                   : c >= 0xe0 && c <= 0xef ? 3
                                   : c >= 0xf0 && c <= 0xf4 ? 4
                                                            : 0;
        if (length == 0 || i + length > s.size()) return false;
        std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xc0) != 0x80) return false;
            code = code << 6 | (b & 0x3f);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
            (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// Random texts of ASCII runs and characters of every length (the first and
// last code point of each), some with one sequence that is not UTF-8
// (overlong, a surrogate, past U+10FFFF, a lead cut short, a continuation
// alone) or ending inside a character, long enough to cross every kernel's
// rounds: each kernel accepts exactly what the plain check accepts, and
// counts the same line feeds.
TEST(CheckText, Utf8AgreesWithAPlainCheckOnRandomTexts)
{
    const std::vector<std::string> characters{"\x7f",
                                              "\xc2\x80",
                                              "\xc3\xa9",
                                              "\xdf\xbf",
                                              "\xe0\xa0\x80",
                                              "\xe2\x82\xac",
                                              "\xed\x9f\xbf",
                                              "\xee\x80\x80",
                                              "\xef\xbf\xbf",
                                              "\xf0\x90\x80\x80",
                                              "\xf0\x9f\x98\x80",
                                              "\xf3\xbf\xbf\xbf",
                                              "\xf4\x8f\xbf\xbf"};
    const std::vector<std::string> broken{
        "\x80",         "\xbf",         "\xc0\x80",         "\xc1\xbf",         "\xe0\x80\x80",     "\xe0\x9f\xbf",
        "\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",
        "\xc3",         "\xe2\x82",     "\xf0\x9f\x98",     "\xc3\xa9\xa9",     "\xe2\x82\xac\x80"};
    std::mt19937 random(20270104);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t length = random() % 1500;
        const bool dense = random() % 2 == 0;  // characters everywhere, or a few among ASCII runs
        while (text.size() < length) {
            if (dense || random() % 4 == 0)
                text += characters[random() % characters.size()];
            else
                text += std::string(random() % 200, random() % 8 == 0 ? '\n' : 'a');
        }
        if (random() % 3 == 0) text.insert(random() % (text.size() + 1), broken[random() % broken.size()]);
        if (random() % 8 == 0) text += characters[random() % characters.size()].substr(0, 1);
        const bool valid = plain_utf8(text);
        rejected += !valid;
        for (const Kernel kernel : available_kernels()) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + kernel_name(kernel));
            const auto got = check_bytes(text.data(), text.size(), random() % 2 == 0, kernel);
            ASSERT_EQ(got.has_value(), valid);
            if (valid) {
                EXPECT_EQ(got->line_feeds, std::count(text.begin(), text.end(), '\n'));
            }
        }
    }
    EXPECT_GT(rejected, 500);  // the broken texts were not all mended by what came beside them
    // A character cut short, or whole, at every place of a round, then
    // rounds of ASCII: the cut is found where the next round holds no
    // character to show it.
    for (const Kernel kernel : available_kernels()) {
        for (const std::string cut : {"\xc3", "\xe2\x82", "\xf0\x9f\x98"}) {
            for (std::size_t pad = 0; pad < 2 * 4 * 64 + 2; ++pad) {
                SCOPED_TRACE(std::string(kernel_name(kernel)) + ", after " + std::to_string(pad) + " bytes");
                const std::string before(pad, 'a'), after(600, 'a');
                const std::string cut_short = before + cut + after;
                EXPECT_FALSE(check_bytes(cut_short.data(), cut_short.size(), false, kernel));
                for (const char* last : {"\xa9", "\x80"}) {
                    const std::string whole = before + cut + last + after;
                    EXPECT_TRUE(check_bytes(whole.data(), whole.size(), false, kernel));
                }
            }
        }
    }
}

}  // namespace
}  // namespace program
