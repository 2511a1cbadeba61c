// What the results screen shows of an entry, and what its columns are measured by.
#include <gtest/gtest.h>

#include <vector>

#include "support/printers.h"
#include "window/result_rows.h"

namespace program {
namespace {

// What the result screen's columns are measured by: the longest base name and
// the longest label (of equal lines, the larger number), cut to the cap in
// characters, without the line feed.
TEST(ResultColumns, LongestLabels)
{
    const program::ResultList results(std::vector<ResultEntry>{{"/long-directory-name/a.txt", 9, "same length\n"},
                                                               {"/b/longer-name.txt", 10, "same length\n"},
                                                               {"/b/longer-name.txt", 2, "short\n"},
                                                               {"/c.txt", 1, "caf\xc3\xa9 \xc3\xa9\xc3\xa9\xc3\xa9"}});
    EXPECT_EQ(longest_labels(results, 120).file, "longer-name.txt");
    EXPECT_EQ(longest_labels(results, 120).result, "Line 10: same length");
    EXPECT_EQ(longest_labels(results, 12).result, "Line 10: sam");
    EXPECT_EQ(
        longest_labels(program::ResultList(std::vector<ResultEntry>{{"/c.txt", 1, "caf\xc3\xa9 \xc3\xa9\xc3\xa9"}}), 14)
            .result,
        "Line 1: caf\xc3\xa9 \xc3\xa9");  // characters, not bytes
    EXPECT_EQ(longest_labels(program::ResultList(), 120).result, "");
}

// Each row of an entry: the file's base name (either slash), the label as
// the log writes it, and the file row as heard, with its line number.
TEST(ResultRows, EachRowOfAnEntry)
{
    const program::ResultList results(
        std::vector<ResultEntry>{{"/notes/apple.txt", 3, "buy milk\n"}, {"C:\\docs\\pear.txt", 12345678901, ""}});
    EXPECT_EQ(file_row(results, 0), "apple.txt");
    EXPECT_EQ(result_row(results, 0), "Line 3: buy milk\n");
    EXPECT_EQ(spoken_file_row(results, 0), "apple.txt, line 3");
    EXPECT_EQ(file_row(results, 1), "pear.txt");
    EXPECT_EQ(result_row(results, 1), "Line 12345678901: ");
    EXPECT_EQ(spoken_file_row(results, 1), "pear.txt, line 12345678901");
}

}  // namespace
}  // namespace program
