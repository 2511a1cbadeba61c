// Reading a file as whole lines: where a read is cut, a line over the cap, a
// character split between reads, an empty file and files that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanning/line_reader.h"
#include "support/printers.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using testing_support::TempDir;

struct ReaderCase {
    const char* what;
    std::string bytes;
    std::size_t read_bytes;
    std::vector<std::string> taken;  // the whole lines of each read that had any
    std::string last;                // "end", or the failure's reason
    std::string encoding = "UTF-8";
    std::size_t max_line_bytes = 64;
};

// The answer of a call to a file that answers, however long it takes.
constexpr auto whenever = LineReader::Clock::time_point::max();

Expected<void> open(LineReader& reader, const std::string& path)
{
    reader.open(path);
    return *reader.opened(whenever);
}

// Reads the file to its end, taking the whole lines of each read.
std::pair<std::vector<std::string>, std::string> read_all(const ReaderCase& c, const std::string& path)
{
    LineReader reader(c.encoding, c.read_bytes, c.max_line_bytes);
    std::vector<std::string> taken;
    if (auto opened = open(reader, path); !opened) return {taken, opened.error().reason};
    for (;;) {
        const auto lines = *reader.read(whenever);
        if (!lines) return {taken, lines.error().reason};
        if (lines->whole > 0) taken.emplace_back(reader.pending(), lines->whole);
        reader.take(lines->whole);
        if (lines->end) return {taken, "end"};
    }
}

TEST(LineReader, TakesWholeLinesReadByRead)
{
    const std::vector<ReaderCase> cases{
        {"an empty file", "", 4, {}, "end"},
        {"a last line without its end", "ab\ncd", 64, {"ab\n", "cd"}, "end"},
        {"a CR LF cut at the end of a read", "ab\r\ncd\n", 3, {"ab\r\n", "cd\n"}, "end"},
        {"a lone CR at the end of a read", "ab\rcd", 3, {"ab\r", "cd"}, "end"},
        // Reads grow with a line longer than a read: 3 bytes, 3, then 6.
        {"a line longer than a read", "abcdefg\nh\n", 3, {"abcdefg\nh\n"}, "end"},
        {"a CR at the very end of a grown read", "abcde\r\nx\n", 3, {"abcde\r\nx\n"}, "end"},
        {"a lone CR after the last LF of a read", "ab\ncd\ref\rg", 64, {"ab\ncd\ref\r", "g"}, "end"},
        {"a line as long as the cap", "abcd\n", 2, {"abcd\n"}, "end", "UTF-8", 4},
        {"a line over the cap", "abcdefgh\n", 3, {}, "a line too long to hold in memory", "UTF-8", 4},
        {"a character split between reads",
         "\x82\xa0\r\n\x82\xa0",
         1,
         {"\xe3\x81\x82\r\n", "\xe3\x81\x82"},
         "end",
         "CP932"},
        {"a file that ends inside a character", "a\n\x82", 1, {"a\n"}, "the file is not text in CP932", "CP932"},
        {"an encoding the system does not know",
         "a\n",
         4,
         {},
         "unknown text encoding NO-SUCH-CHARSET",
         "NO-SUCH-CHARSET"},
    };
    TempDir t;
    for (const ReaderCase& c : cases) {
        const auto [taken, last] = read_all(c, t.write("case.txt", c.bytes));
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
    const ReaderCase missing{"a missing file", "", 4, {}, ""};
    EXPECT_NE(read_all(missing, t / "missing.txt").second, "end");
}

// One reader serves file after file: nothing of the one before is left.
TEST(LineReader, OpeningTheNextFileForgetsTheLast)
{
    TempDir t;
    const std::string first = t.write("first.txt", "a line cut\nin the mid");
    const std::string second = t.write("second.txt", "next\n");
    LineReader reader("UTF-8", 12, 64);
    ASSERT_TRUE(open(reader, first).has_value());
    const auto lines = *reader.read(whenever);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->whole, 11u);
    ASSERT_TRUE(open(reader, second).has_value());
    const auto next = *reader.read(whenever);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(std::string(reader.pending(), next->whole), "next\n");
}

}  // namespace
}  // namespace program
