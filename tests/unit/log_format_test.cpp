// The search log's bytes, the result labels, and the log written as a file.
#include <gtest/gtest.h>

#include <cstdio>

#include "log/log_file.h"
#include "log/log_format.h"
#include "log/result_text.h"
#include "support/printers.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using program::ResultEntry;

std::string body(const std::vector<ResultEntry>& results)
{
    std::FILE* out = std::tmpfile();
    EXPECT_TRUE(write_log_body(out, program::ResultList(results)).has_value());
    std::fflush(out);
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);
    return text;
}

std::tm monday_4_march_2024_at_0905()
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_wday = 1;
    t.tm_yday = 63;
    return t;
}

#ifndef _WIN32
// A full disk: the failure names the entries it was writing and the reason.
TEST(LogFormat, FailedWriteSaysWhatItWasWriting)
{
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    const std::string line(1000, 'x');
    std::vector<ResultEntry> results;
    for (std::int64_t i = 1; i <= 3000; ++i) results.push_back({"/notes/big.txt", i, line});
    const auto written = write_log_body(full, program::ResultList(results));
    std::fclose(full);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().reason.rfind("writing the entries up to line ", 0), 0u) << written.error().reason;
    EXPECT_NE(written.error().reason.find(" of /notes/big.txt failed: "), std::string::npos) << written.error().reason;
}
#endif

TEST(LogFormat, WorkedExampleByteForByte)
{
    const std::vector<ResultEntry> results{{"C:\\work\\notes\\shopping.txt", 2, "buy milk\n"},
                                           {"C:\\work\\notes\\shopping.txt", 5, "milk again\n"},
                                           {"C:\\work\\notes\\sub\\a.txt", 1, "milk\n"}};
    EXPECT_EQ(log_head(monday_4_march_2024_at_0905()) + body(results),
              "Tilvo Search File log.\n"
              "Run at: Monday, March 04, 2024 at 09:05\n"
              "Number of results: 3.\n"
              "shopping.txt: C:\\work\\notes\\shopping.txt\n"
              "  Line 2: buy milk\n"
              "\n"
              "  Line 5: milk again\n"
              "\n"
              "a.txt: C:\\work\\notes\\sub\\a.txt\n"
              "  Line 1: milk\n"
              "\n");
}

// The file holds the head and the body, replacing what was there; each step
// that fails says so, the close included, where buffered bytes go out last.
TEST(LogFile, WrittenWholeOrSaysWhichStepFailed)
{
    const testing_support::TempDir t;
    const std::vector<ResultEntry> results{{"/notes/a.txt", 1, "milk\n"}};
    const std::string file = t.write("log.txt", std::string(10000, 'o'));
    ASSERT_TRUE(write_log_file(file, program::ResultList(results), monday_4_march_2024_at_0905()).has_value());
    EXPECT_EQ(testing_support::read_file(file), log_head(monday_4_march_2024_at_0905()) + body(results));

    EXPECT_FALSE(write_log_file(t / "missing/log.txt", program::ResultList(results), {}).has_value());
#ifndef _WIN32
    const auto closed = write_log_file("/dev/full", program::ResultList(results), {});
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error().reason.rfind("closing it failed: ", 0), 0u) << closed.error().reason;
#endif
}

TEST(LogFormat, EdgeCases)
{
    EXPECT_EQ(body({}), "Number of results: 0.\n");
    // A last line without LF, two files with one base name, bytes kept as they are.
    EXPECT_EQ(body({{"/a/x.txt", 3, "end"}, {"/b/x.txt", 1, "caf\xc3\xa9\n"}, {"/b/x.txt", 2, "\xff\n"}}),
              "Number of results: 3.\n"
              "x.txt: /a/x.txt\n"
              "  Line 3: end\n"
              "x.txt: /b/x.txt\n"
              "  Line 1: caf\xc3\xa9\n\n"
              "  Line 2: \xff\n\n");
}

// Lines longer than the writer's buffer, and many lines, come out whole and in order.
TEST(LogFormat, LongLinesAndManyLines)
{
    const std::string long_line(3 << 20, 'L');
    std::vector<ResultEntry> results{{"/a/x.txt", 1, "short\n"}, {"/a/x.txt", 2, long_line + "\n"}};
    for (int i = 0; i < 50000; ++i) results.push_back({"/b/y.txt", i + 3, "line " + std::to_string(i) + "\n"});
    const std::string text = body(results);
    std::string expected = "Number of results: 50002.\nx.txt: /a/x.txt\n  Line 1: short\n\n  Line 2: " + long_line +
                           "\n\ny.txt: /b/y.txt\n";
    for (int i = 0; i < 50000; ++i)
        expected += "  Line " + std::to_string(i + 3) + ": line " + std::to_string(i) + "\n\n";
    EXPECT_TRUE(text == expected) << "sizes " << text.size() << " and " << expected.size();
}

TEST(LogFormat, LabelsAndBaseNames)
{
    EXPECT_EQ(result_label({"p", 12, "buy milk\n"}), "Line 12: buy milk\n");
    EXPECT_EQ(base_name("C:\\work\\notes\\shopping.txt"), "shopping.txt");
    EXPECT_EQ(base_name("/home/u/a.txt"), "a.txt");
    EXPECT_EQ(base_name("mixed/dir\\b.txt"), "b.txt");
    EXPECT_EQ(base_name("plain"), "plain");
}

// What Ctrl+C copies: the compiler's form, the line as the log holds it less
// its line end (a last line has none), every byte kept.
TEST(LogFormat, CopiedResult)
{
    EXPECT_EQ(copied_result({"/home/user/notes/shopping.txt", 2, "buy milk and bread\n"}),
              "/home/user/notes/shopping.txt:2: buy milk and bread");
    EXPECT_EQ(copied_result({"C:\\w\\caf\xc3\xa9.txt", 10, "last line"}), "C:\\w\\caf\xc3\xa9.txt:10: last line");
    EXPECT_EQ(copied_result({"p", 1, std::string("a\0\tb\n\n", 6)}), std::string("p:1: a\0\tb\n", 10));
    EXPECT_EQ(copied_result({"p", 3, "\n"}), "p:3: ");
}

}  // namespace
}  // namespace program
