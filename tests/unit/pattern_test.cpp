// Pattern preparation, space trimming and the printable diagnostic form.
#include <gtest/gtest.h>

#include "setup/pattern.h"

namespace program {
namespace {

struct PatternCase {
    std::string typed;
    std::string expected;
};

class PrepareTable : public testing::TestWithParam<PatternCase> {};

TEST_P(PrepareTable, PreparesAsTyped)
{
    EXPECT_EQ(prepare_pattern(trim_spaces(GetParam().typed)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, PrepareTable,
                         testing::Values(PatternCase{"hello world", "hello world"},
                                         PatternCase{"file.txt", "file\\.txt"},
                                         PatternCase{"3.5%", "3\\.5\\%"},
                                         PatternCase{"a+b=c", "a\\+b=c"},
                                         PatternCase{"cost $5*2", "cost \\$5\\*2"},
                                         PatternCase{"C:\\temp", "C:\\\\temp"},
                                         PatternCase{"foo.*bar", "foo.*bar"},
                                         PatternCase{"..*", "\\..*"},
                                         PatternCase{"^Total: [0-9]+$", "^Total: [0-9]\\+\\$"},
                                         PatternCase{"\\.*", "\\\\.*"},
                                         PatternCase{"  padded  ", "padded"},
                                         PatternCase{"\tx\t", "\tx\t"},
                                         PatternCase{"\xc3\xa9", "\xc3\xa9"}));

TEST(TrimSpaces, RemovesOnlySpaces)
{
    EXPECT_EQ(trim_spaces("   "), "");
    EXPECT_EQ(trim_spaces(""), "");
    EXPECT_EQ(trim_spaces(" \t a \n "), "\t a \n");
}

TEST(Printable, EscapesEverythingATerminalCouldInterpret)
{
    EXPECT_EQ(printable("file\\.txt"), "file\\\\.txt");
    EXPECT_EQ(printable("\x1b[2J\r\n\x7f"), "\\x1b[2J\\x0d\\x0a\\x7f");
    EXPECT_EQ(printable("\xc3\xa9\x9b"), "\\xc3\\xa9\\x9b");
}

}  // namespace
}  // namespace program
