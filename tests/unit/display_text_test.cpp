// What stored bytes show as in the result lists: valid UTF-8 as its
// characters, every other byte as U+FFFD, one for one.
#include <gtest/gtest.h>

#include "log/display_text.h"

namespace program {
namespace {

TEST(DisplayText, InvalidUtf8ShowsAsReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring shown;
    };
    const std::wstring astral =
        sizeof(wchar_t) == 2 ? std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)} : std::wstring{wchar_t(0x1F600)};
    const std::vector<Case> cases{
        {"ascii", "Line 2: buy milk\n", L"Line 2: buy milk\n"},
        {"two_bytes", "caf\xc3\xa9", L"caf\u00e9"},
        {"three_bytes", "\xe2\x82\xac 5", L"\u20ac 5"},
        {"four_bytes", "\xf0\x9f\x98\x80", astral},
        {"latin1_byte", "caf\xe9!", L"caf\uFFFD!"},
        {"lone_continuation",
         "a\x80"
         "b",
         L"a\uFFFDb"},
        {"truncated_at_end", "ok \xe2\x82", L"ok \uFFFD\uFFFD"},
        {"overlong", "\xc0\xaf", L"\uFFFD\uFFFD"},
        {"surrogate", "\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"past_max", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"nul_left_out", std::string("a\0b", 3), L"ab"},
        {"empty", "", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(display_text(c.bytes), c.shown) << c.name;
}

}  // namespace
}  // namespace program
