// Pattern preparation and space trimming.
#include <gtest/gtest.h>

#include "setup/pattern.h"
#include "support/printers.h"

namespace program {
namespace {

// Checks the pattern made from typed text, trimming spaces first and then escaping. A separate
// test pins the trimming alone.
struct PatternCase {
    const char* name;
    std::string typed;
    std::string expected;
};

void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << testing_support::quoted(c.typed) << " -> " << testing_support::quoted(c.expected);
}

class PrepareTable : public testing::TestWithParam<PatternCase> {};

TEST_P(PrepareTable, PreparesAsTyped)
{
    // Trimming comes first, since the padded row expects no outer spaces.
    EXPECT_EQ(prepare_pattern(trim_spaces(GetParam().typed)), GetParam().expected);
}

// A dot followed by a star stays a live wildcard, while other dots, stars, plus signs, dollars,
// percents and backslashes gain a backslash. So in "..*" the first dot is escaped and the
// remaining ".*" is kept. A typed backslash does not shield a wildcard: it is doubled and the ".*"
// after it stays live. A caret and brackets pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Examples, PrepareTable,
    testing::Values(PatternCase{"plain", "hello world", "hello world"}, PatternCase{"dot", "file.txt", "file\\.txt"},
                    PatternCase{"percent", "3.5%", "3\\.5\\%"}, PatternCase{"plus", "a+b=c", "a\\+b=c"},
                    PatternCase{"dollar_star", "cost $5*2", "cost \\$5\\*2"},
                    PatternCase{"backslash", "C:\\temp", "C:\\\\temp"}, PatternCase{"wildcard", "foo.*bar", "foo.*bar"},
                    PatternCase{"dot_then_wildcard", "..*", "\\..*"},
                    PatternCase{"anchors_stay_live", "^Total: [0-9]+$", "^Total: [0-9]\\+\\$"},
                    PatternCase{"escaped_wildcard", "\\.*", "\\\\.*"}, PatternCase{"padded", "  padded  ", "padded"},
                    PatternCase{"tabs_kept", "\tx\t", "\tx\t"}, PatternCase{"multibyte", "\xc3\xa9", "\xc3\xa9"}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST(TrimSpaces, RemovesOnlySpaces)
{
    EXPECT_EQ(trim_spaces("   "), "");
    EXPECT_EQ(trim_spaces(""), "");
    // One space goes from each end; trimming stops at the tab and the line feed.
    EXPECT_EQ(trim_spaces(" \t a \n "), "\t a \n");
}

}  // namespace
}  // namespace program
