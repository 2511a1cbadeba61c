// The compact result list: it gives back the triples it was given, in order,
// across files and blocks, and takes back a failed file's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/result_list.h"
#include "platform/memory.h"
#include "support/printers.h"

namespace program {
namespace {

TEST(ResultList, GivesBackTheTriplesInOrder)
{
    const std::vector<ResultEntry> example{{"C:\\work\\notes\\shopping.txt", 2, "buy milk\n"},
                                           {"C:\\work\\notes\\shopping.txt", 5, "milk again\n"},
                                           {"C:\\work\\notes\\sub\\a.txt", 1, ""},
                                           {"C:\\work\\notes\\sub\\a.txt", 2, "milk"},
                                           {"C:\\work\\notes\\shopping.txt", 9, "\n"}};
    const ResultList list(example);
    ASSERT_EQ(list.size(), example.size());
    for (std::size_t i = 0; i < example.size(); ++i) {
        EXPECT_EQ(list[i], example[i]) << "entry " << i;
        EXPECT_EQ(list.path(i), example[i].path) << "entry " << i;
    }
    EXPECT_EQ(list.to_vector(), example);
    EXPECT_TRUE(list == example);
    EXPECT_TRUE(ResultList().empty());

    // The entries after a file's first, appended to the last file, as a scan does.
    ResultList scanned;
    for (std::size_t i = 0; i < example.size(); ++i) {
        if (i > 0 && example[i].path == example[i - 1].path)
            scanned.append_to_last_file(example[i].number, example[i].line);
        else
            scanned.append(example[i].path, example[i].number, example[i].line);
    }
    EXPECT_EQ(scanned.to_vector(), example);
}

constexpr std::size_t small_blocks = 1 << 20;  // the system rounds this up to a few MiB at most
const std::string huge(5 << 20, 'h');          // longer than any such block

// A line longer than a block gets one of its own; lines around it stay whole.
TEST(ResultList, LinesLongerThanABlock)
{
    std::vector<ResultEntry> expected;
    for (int i = 0; i < 3; ++i) expected.push_back({"/a", i + 1, "short " + std::to_string(i) + "\n"});
    expected.push_back({"/b", 1, huge});
    expected.push_back({"/b", 2, "after\n"});
    expected.push_back({"/c", 7, huge + "\n"});
    ResultList list(small_blocks);
    for (const auto& e : expected) list.append(e.path, e.number, e.line);
    EXPECT_EQ(list.to_vector(), expected);
    EXPECT_EQ(list[3].line.size(), huge.size());
    EXPECT_EQ(list[4].line, "after\n");
}

TEST(ResultList, TruncateTakesBackTheLastFilesEntries)
{
    for (const std::size_t keep : {0, 1, 2, 3, 4, 5, 6}) {
        ResultList list(small_blocks);
        list.append("/a", 1, "one\n");
        list.append("/a", 2, "two\n");
        list.append("/b", 1, huge);
        list.append("/b", 2, "x\n");
        list.append("/c", 3, "y\n");
        std::vector<ResultEntry> expected = list.to_vector();
        list.truncate(keep);
        expected.resize(std::min(keep, expected.size()));
        EXPECT_EQ(list.to_vector(), expected) << "keep " << keep;
        if (keep > 0) {
            EXPECT_EQ(list[list.longest_line()].line.size(), keep > 2 ? huge.size() : 4u) << "keep " << keep;
        }
        // The list goes on from there as if the rest had never been.
        list.append("/d", 4, "after\n");
        list.append("/d", 5, "");
        expected.push_back({"/d", 4, "after\n"});
        expected.push_back({"/d", 5, ""});
        EXPECT_EQ(list.to_vector(), expected) << "keep " << keep;
    }
}

// Hundreds of thousands of entries fill several chunks of them, from the
// heap and from the system's large blocks alike; a truncation just before,
// at and after a chunk's start leaves the list as if the rest had never been.
TEST(ResultList, EntriesAcrossChunks)
{
    constexpr std::int64_t count = 300'000;  // chunks hold 131,072 entries
    const auto line = [](std::int64_t i) { return std::to_string(i) + (i % 3 == 0 ? "" : "\n"); };
    for (const BlockSource source : {heap_block, platform::large_block}) {
        ResultList list(small_blocks, source);
        for (std::int64_t i = 0; i < count; ++i) list.append(i < count / 2 ? "/a" : "/b", i + 1, line(i));
        ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
        std::int64_t i = 0;
        for (const ResultView entry : list) {
            ASSERT_EQ(entry.number, i + 1);
            ASSERT_EQ(entry.line, line(i)) << "entry " << i;
            ++i;
        }
        for (const std::size_t keep : {131'071u, 131'072u, 131'073u, 262'144u}) {
            ResultList copy(small_blocks, source);
            for (std::int64_t j = 0; j < count; ++j) copy.append("/a", j + 1, line(j));
            copy.truncate(keep);
            copy.append("/c", 1, "after\n");
            ASSERT_EQ(copy.size(), keep + 1);
            EXPECT_EQ(copy[keep - 1].line, line(static_cast<std::int64_t>(keep) - 1)) << "keep " << keep;
            EXPECT_EQ(copy[keep].path, "/c") << "keep " << keep;
            EXPECT_EQ(copy[keep].line, "after\n") << "keep " << keep;
        }
    }
}

// Blocks taken from a large source, counted.
std::size_t large_blocks_taken = 0;
MemoryBlock counted_block(std::size_t bytes)
{
    ++large_blocks_taken;
    return heap_block(bytes);
}

// A list that keeps a few short lines takes no block from its source of large
// ones, whose first touch clears a huge page; more lines, or a long one, do.
TEST(ResultList, AFewShortLinesTakeNoLargeBlock)
{
    const std::string line(1000, 'x');
    large_blocks_taken = 0;
    ResultList list(ResultList::default_block_bytes, counted_block);
    for (int i = 0; i < 1000; ++i) list.append("/a", i + 1, line);
    EXPECT_EQ(large_blocks_taken, 0u);
    for (int i = 0; i < 100; ++i) list.append("/b", i + 1, line);
    EXPECT_EQ(large_blocks_taken, 1u);
    EXPECT_EQ(list[1099], (ResultEntry{"/b", 100, line}));

    large_blocks_taken = 0;
    ResultList long_first(ResultList::default_block_bytes, counted_block);
    long_first.append("/a", 1, huge);
    long_first.append("/a", 2, "after\n");
    EXPECT_EQ(large_blocks_taken, 1u);
    EXPECT_EQ(long_first.to_vector(), (std::vector<ResultEntry>{{"/a", 1, huge}, {"/a", 2, "after\n"}}));
}

}  // namespace
}  // namespace program
