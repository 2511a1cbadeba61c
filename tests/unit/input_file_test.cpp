// A file read a read at a time without waiting (Linux): it gives the bytes a
// plain read gives, when the file changes between two reads too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using testing_support::TempDir;

// The file as it is read whole after `change` comes between the first read
// and the next, each read of at most `read_bytes`; nullopt where the file
// system cannot give bytes without waiting.
std::optional<std::string> read_through_change(const std::string& path, std::size_t read_bytes,
                                               const std::function<void()>& change)
{
    platform::InputFile file;
    if (!file.open(path)) return std::nullopt;
    std::string got;
    std::vector<char> buffer(read_bytes);
    for (bool first = true;; first = false) {
        const auto n = file.read_if_ready(buffer.data(), buffer.size());
        if (!n) return std::nullopt;
        EXPECT_TRUE(*n);
        if (!*n || **n == 0) return got;
        got.append(buffer.data(), **n);
        if (first) change();
    }
}

TEST(InputFile, ReadWithoutWaitingGivesWhatTheFileHoldsWhenItIsRead)
{
    TempDir t;
    struct Case {
        const char* name;
        std::size_t read_bytes;
        std::function<void(const std::string& path)> change;  // after the first read
        std::string want;
    };
    const auto append = [](const std::string& path) { std::ofstream(path, std::ios::app) << "grown\n"; };
    const std::vector<Case> cases{
        // Read to the end it had when opened, in a read short of what was
        // asked: that was its end, and a line written after it is not read.
        {"ended in a short read, then grown", 64, append, "first\nsecond\n"},
        // A read that filled the buffer may not be the end: the next reads on.
        {"read exactly to its end, then grown", 13, append, "first\nsecond\ngrown\n"},
        {"grown in the middle", 4, append, "first\nsecond\ngrown\n"},
        {"cut short in the middle", 4, [](const std::string& path) { std::filesystem::resize_file(path, 8); },
         "first\nse"},
    };
    for (const Case& c : cases) {
        const std::string path = t.write("changing.txt", "first\nsecond\n");
        const auto got = read_through_change(path, c.read_bytes, [&] { c.change(path); });
        if (!got) GTEST_SKIP() << "the temporary folder's file system reads nothing without waiting";
        EXPECT_EQ(*got, c.want) << c.name;
    }
}

}  // namespace
}  // namespace program
