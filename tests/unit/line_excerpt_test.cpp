// What a result row shows of a line too long for it: the part around its
// match by characters, "…" at each cut end, and the directions it opens closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/line_excerpt.h"
#include "support/printers.h"

namespace program {
namespace {

using testing_support::quoted;

const std::string dots = "\xE2\x80\xA6";
const std::string e_acute = "\xC3\xA9";
const std::string rlo = "\xE2\x80\xAE", pdf = "\xE2\x80\xAC", fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9";

std::string times(std::size_t n, const std::string& piece)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

// Digits that say where they stand, so a wrong cut shows where it is.
std::string numbered(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

// The characters of UTF-8 text: the bytes that begin one.
std::size_t characters(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(LineExcerpt, FitsByCharactersNotBytes)
{
    static_assert(shown_line_characters == 200 && characters_before_match == 40);
    struct Case {
        const char* name;
        std::string line;
        bool fits;
    };
    const std::vector<Case> cases{
        {"empty", "", true},
        {"as_many_as_shown", numbered(200), true},
        {"its_line_feed_aside", numbered(200) + "\n", true},
        {"one_more", numbered(201), false},
        {"two_byte_characters", times(200, e_acute), true},
        {"one_two_byte_character_more", times(201, e_acute), false},
        {"each_invalid_byte_one", times(201, "\xff"), false},
        {"nul_and_controls_count", times(201, std::string("\0\x01", 2)).substr(0, 201), false},
    };
    for (const auto& c : cases) EXPECT_EQ(fits_in_row(c.line), c.fits) << c.name;
}

TEST(LineExcerpt, ThePartAroundTheMatch)
{
    const std::string line = numbered(1000);
    struct Case {
        const char* name;
        std::string line;
        std::size_t match;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"match_at_the_start", line, 0, line.substr(0, 200) + dots},
        {"match_inside_the_first_characters", line, 30, line.substr(0, 200) + dots},
        {"match_in_the_middle", line, 500, dots + line.substr(460, 200) + dots},
        {"match_at_the_very_end", line, 999, dots + line.substr(800)},
        {"match_near_the_end_fills_the_row", line, 900, dots + line.substr(800)},
        {"line_end_not_shown", line + "\n", 500, dots + line.substr(460, 200) + dots},
        {"match_past_the_end_taken_as_the_end", line, 5000, dots + line.substr(800)},
        {"multibyte_never_cut_inside", times(1000, e_acute), 1001, dots + times(200, e_acute) + dots},
        {"four_byte_characters", times(1000, "\xF0\x9F\x98\x80"), 2000, dots + times(200, "\xF0\x9F\x98\x80") + dots},
        {"nul_and_control_bytes_kept", std::string(500, '\0') + "hit" + std::string(500, '\x01'), 500,
         dots + std::string(40, '\0') + "hit" + std::string(157, '\x01') + dots},
    };
    for (const auto& c : cases) {
        const std::string shown = line_excerpt(c.line, c.match);
        EXPECT_EQ(shown, c.shown) << c.name << ": " << quoted(shown);
    }
}

// A right-to-left override or isolate that the shown part opens and does not
// close is closed before the last "…", so the mark stays at the row's end.
TEST(LineExcerpt, OpenDirectionsClosedBeforeTheLastMark)
{
    struct Case {
        const char* name;
        std::string middle;
        std::string closing;
    };
    const std::vector<Case> cases{
        {"override", rlo + "abc", pdf},
        {"override_closed_in_the_part", rlo + "abc" + pdf, ""},
        {"isolate_then_override", fsi + "ab" + rlo + "cd", pdf + pdi},
        {"isolate_closes_the_override_inside_it", fsi + "ab" + rlo + "cd" + pdi, ""},
        {"stray_closers_ignored", pdf + pdi + rlo, pdf},
    };
    for (const auto& c : cases) {
        const std::string line = numbered(100) + c.middle + numbered(1000);
        const std::string shown = line_excerpt(line, 100);
        const std::string part =
            numbered(100).substr(60) + c.middle + numbered(1000).substr(0, 160 - characters(c.middle));
        EXPECT_EQ(shown, dots + part + c.closing + dots) << c.name << ": " << quoted(shown);
    }
}

}  // namespace
}  // namespace program
