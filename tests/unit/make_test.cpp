// make and the punctuation set: the joining rules as one table of cases.
#include <gtest/gtest.h>

#include "core/make.h"
#include "core/punctuation.h"

namespace program {
namespace {

// Runs each row's parts through make and compares the joined bytes with the expected string. The
// parameterized test reaches make by way of join, while the name serves both as the test's suffix
// and as what a failure prints.
struct MakeCase {
    const char* name;
    std::vector<Part> parts;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in MakeCase's namespace.
void PrintTo(const MakeCase& c, std::ostream* os)
{
    *os << c.name;
}

// An initializer list's length is fixed where it is written, so each count needs its own call.
std::string join(const std::vector<Part>& parts)
{
    // make takes an initializer list; build one of the right length.
    switch (parts.size()) {
    case 0: return make({});
    case 1: return make({parts[0]});
    case 2: return make({parts[0], parts[1]});
    case 3: return make({parts[0], parts[1], parts[2]});
    case 4: return make({parts[0], parts[1], parts[2], parts[3]});
    // Takes rows of five parts; a sixth would not reach make.
    default: return make({parts[0], parts[1], parts[2], parts[3], parts[4]});
    }
}

class MakeTable : public testing::TestWithParam<MakeCase> {};

TEST_P(MakeTable, JoinsPieces)
{
    EXPECT_EQ(join(GetParam().parts), GetParam().expected);
}

// The explicit length keeps the leading zero byte, which would otherwise end the string at once.
const std::string some_bytes("\x00\xff\n", 3);

// A single backslash that comes first is dropped, and an empty Text or Bytes ahead of it does not
// stop that. A second empty Text does count as first, so that row keeps its backslash. Names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeTable,
    testing::Values(
        MakeCase{"empty_list", {}, ""}, MakeCase{"lone_backslash_text", {Text{L"\\"}}, ""},
        MakeCase{"lone_backslash_bytes", {Bytes{"\\"}}, ""},
        MakeCase{"path", {Text{L"dir"}, Text{L"\\"}, Text{L"name"}}, "dir\\name"},
        MakeCase{"empty_parent", {Text{L""}, Text{L"\\"}, Text{L"name"}}, "name"},
        MakeCase{"empty_bytes_parent", {Bytes{""}, Text{L"\\"}, Text{L"x"}}, "x"},
        MakeCase{"both_empties", {Text{L""}, Bytes{""}, Text{L"\\"}, Text{L"x"}}, "x"},
        MakeCase{"second_empty_text_stays_first", {Text{L""}, Text{L""}, Text{L"\\"}, Text{L"name"}}, "\\name"},
        MakeCase{"two_backslashes_stay", {Text{L"\\\\"}, Text{L"x"}}, "\\\\x"},
        MakeCase{"backslash_not_first", {Text{L"a"}, Text{L"\\"}}, "a\\"},
        MakeCase{"label", {Text{L"Line "}, std::int64_t{12}, Text{L": "}, Bytes{some_bytes}}, "Line 12: " + some_bytes},
        MakeCase{"negative", {std::int64_t{-3}}, "-3"}, MakeCase{"zero", {std::int64_t{0}}, "0"},
        MakeCase{"e_acute", {Text{L"\u00e9"}}, "\xc3\xa9"},
        MakeCase{"astral", {Text{L"\U0001F600"}}, "\xf0\x9f\x98\x80"}),
    [](const testing::TestParamInfo<MakeCase>& info) { return std::string(info.param.name); });

TEST(Make, RejectsTextWithoutUtf8Form)
{
    // Half of a surrogate pair, ended by a zero, has no UTF-8 encoding.
    const wchar_t lone_surrogate[] = {static_cast<wchar_t>(0xD800), 0};
    EXPECT_THROW(make({Text{lone_surrogate}}), std::invalid_argument);
}

TEST(PunctuationSet, HoldsTheThirtyTwoBytesInOrder)
{
    // ASCII order, in four runs: 15 + 7 + 6 + 4 = 32.
    EXPECT_EQ(program::punctuation_set(), "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    EXPECT_EQ(program::punctuation_set().size(), 32u);
}

}  // namespace
}  // namespace program
