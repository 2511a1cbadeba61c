// What the results screen shows of an entry, and what its columns are measured by.
#include <gtest/gtest.h>

#include <vector>

#include "core/punctuation.h"
#include "log/line_excerpt.h"
#include "scanning/scan_file.h"
#include "setup/pattern.h"
#include "support/printers.h"
#include "support/temp_dir.h"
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
    ResultRows rows(results, {});
    EXPECT_EQ(longest_labels(results, rows, 120).file, "longer-name.txt");
    EXPECT_EQ(longest_labels(results, rows, 120).result, "Line 10: same length");
    EXPECT_EQ(longest_labels(results, rows, 12).result, "Line 10: sam");
    const program::ResultList accented(std::vector<ResultEntry>{{"/c.txt", 1, "caf\xc3\xa9 \xc3\xa9\xc3\xa9"}});
    ResultRows accented_rows(accented, {});
    EXPECT_EQ(longest_labels(accented, accented_rows, 14).result,
              "Line 1: caf\xc3\xa9 \xc3\xa9");  // characters, not bytes
    const program::ResultList none;
    ResultRows no_rows(none, {});
    EXPECT_EQ(longest_labels(none, no_rows, 120).result, "");
}

// Each row of an entry: the file's base name (either slash), the label as
// the log writes it, and the file row as heard, with its line number.
TEST(ResultRows, EachRowOfAnEntry)
{
    const program::ResultList results(
        std::vector<ResultEntry>{{"/notes/apple.txt", 3, "buy milk\n"}, {"C:\\docs\\pear.txt", 12345678901, ""}});
    ResultRows rows(results, {});
    EXPECT_EQ(file_row(results, 0), "apple.txt");
    EXPECT_EQ(rows(0), "Line 3: buy milk\n");
    EXPECT_EQ(spoken_file_row(results, 0), "apple.txt, line 3");
    EXPECT_EQ(file_row(results, 1), "pear.txt");
    EXPECT_EQ(rows(1), "Line 12345678901: ");
    EXPECT_EQ(spoken_file_row(results, 1), "pear.txt, line 12345678901");
}

// A line longer than a row shows the part around the match that the scan's
// own matcher finds again; without a match, its start. A line long enough
// that finding costs is searched once, however often its row is drawn.
TEST(ResultRows, LongLineShowsItsMatch)
{
    const std::string before(100000, 'a'), after(100000, 'b');
    const program::ResultList results(std::vector<ResultEntry>{{"/min.js", 1, before + "needle" + after + "\n"},
                                                               {"/min.js", 2, std::string(300, 'c') + "\n"}});
    std::vector<std::string> asked;
    ResultRows rows(results, [&asked](std::string_view line) -> std::optional<std::size_t> {
        asked.emplace_back(line.substr(0, 1));
        const auto at = line.find("needle");
        return at == std::string_view::npos ? std::nullopt : std::optional(at);
    });
    const std::string dots = "\xE2\x80\xA6";
    const std::string shown = "Line 1: " + dots + std::string(40, 'a') + "needle" + std::string(154, 'b') + dots;
    EXPECT_EQ(rows(0), shown);
    EXPECT_EQ(rows(0), shown);
    EXPECT_EQ(rows(1), "Line 2: " + std::string(200, 'c') + dots);
    EXPECT_EQ(rows(1), "Line 2: " + std::string(200, 'c') + dots);
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "c", "c"}));  // the long line once, the short one each time
    EXPECT_EQ(longest_labels(results, rows, 120).result, shown.substr(0, 8 + 3 + 111));  // 120 characters
}

// The match a row shows is the one the scan found, in the line as stored:
// with punctuation ignored that is the line without it, and with letter case
// ignored a match in either case.
TEST(ResultRows, ScannerFindsTheMatchInTheStoredLine)
{
    const testing_support::TempDir dir;
    const std::string filler(500, 'x');
    const std::string file = dir.write("a.txt", filler + "a.b.c " + filler + "\n" + filler + "NEEDLE" + filler + "\n");
    struct Case {
        const char* name;
        const char* pattern;
        ScanOptions options;
        std::size_t entry;
    };
    const std::vector<Case> cases{
        {"punctuation_ignored", "abc", {.ignore_punctuation = true}, 0},
        {"case_ignored", "needle", {.matching = {.ignore_case = true}, .ignore_punctuation = false}, 1},
        {"wildcard", "N.*DLE", {.ignore_punctuation = false}, 1},
    };
    for (const auto& c : cases) {
        Scanner scanner(prepare_pattern(c.pattern), c.options, punctuation_set());
        ResultList results;
        ASSERT_TRUE(scanner.scan(file, results).has_value()) << c.name;
        ASSERT_EQ(results.size(), 1u) << c.name;
        ResultRows rows(results, [&scanner](std::string_view line) { return scanner.match_start(line); });
        const std::string row = rows(0);
        EXPECT_EQ(row.substr(0, 8 + 3 + 40),
                  "Line " + std::to_string(c.entry + 1) + ": \xE2\x80\xA6" + std::string(40, 'x'))
            << c.name << ": " << testing_support::quoted(row);
    }
}

}  // namespace
}  // namespace program
