// The file collection: order, links, cycles, depth, unlistable directories,
// and the publication of the end of the collection in g.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stop_token>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/files.h"
#include "window/collector.h"
#include "setup/walk.h"
#include "window/wxg.h"
#include "support/listing_order.h"
#include "support/shared_state.h"
#include "support/temp_dir.h"

namespace program {
namespace {

namespace fs = std::filesystem;
using testing_support::files_in_listing_order;
using testing_support::separator;
using testing_support::TempDir;

std::wstring wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

TEST(Walk, DepthFirstInListingOrder)
{
    TempDir t;
    for (const char* f : {"a.txt", "z.txt", "sub/x.txt", "sub/deeper/y.txt", "sub/w.txt", "m/n.txt", ".hidden"})
        t.write(f, "x\n");
    fs::create_directory(t / "empty");
    const std::vector<std::string> expected = files_in_listing_order(t.path());
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(get_all_files(t.path()), expected);
}

TEST(Walk, BuildpathPublishesFilesThenEnd)
{
    TempDir t;
    t.write("a.txt", "");
    t.write("sub/b.txt", "");
    testing_support::reset_shared_state();
    buildpath(wide(t.path()), true);
    EXPECT_EQ(wxg::g.filepos, 0);
    EXPECT_EQ(wxg::g.currently, t / "sub");  // the last directory entered, not the top
    EXPECT_EQ(wxg::g.files.size(), 2u);
    EXPECT_EQ(wxg::g.files, get_all_files(t.path()));
}

TEST(Walk, WithoutSubdirectoriesOnlyTopLevelFiles)
{
    TempDir t;
    t.write("a.txt", "");
    t.write("sub/b.txt", "");
    testing_support::reset_shared_state();
    wxg::g.currently = "earlier";
    buildpath(wide(t.path()), false);
    EXPECT_EQ(wxg::g.files, std::vector<std::string>{t / "a.txt"});
    EXPECT_EQ(wxg::g.filepos, 0);
    EXPECT_EQ(wxg::g.currently, "earlier");  // untouched without subdirectories
}

TEST(Walk, OnlySubdirectoriesOrNothingGivesNoFiles)
{
    TempDir t;
    fs::create_directory(t / "sub");
    testing_support::reset_shared_state();
    buildpath(wide(t.path()), false);
    EXPECT_TRUE(wxg::g.files.empty());
    EXPECT_EQ(wxg::g.filepos, 0);
    testing_support::reset_shared_state();
    buildpath(wide(t / "missing"), true);  // vanished before the walk: still ends
    EXPECT_TRUE(wxg::g.files.empty());
    EXPECT_EQ(wxg::g.filepos, 0);
}

TEST(Walk, VeryDeepTreeDoesNotExhaustTheStack)
{
    // Deeper than a recursive walk's frames would like. Under Wine each level
    // costs a lookup of every level above it (1,500 levels took 107 s there);
    // 200 levels still go well past Windows' old limit of 260 characters.
#ifdef _WIN32
    constexpr int depth = 200;
#else
    constexpr int depth = 1500;
#endif
    TempDir t;
    std::string dir = t.path();
    for (int i = 0; i < depth; ++i) {
        dir += separator + std::string("d");
        ASSERT_TRUE(fs::create_directory(dir));  // one level at a time: create_directories stops sooner under Wine
    }
    const std::string bottom = dir + separator + "bottom.txt";
    std::ofstream(bottom) << "x";
    EXPECT_EQ(get_all_files(t.path()), std::vector<std::string>{bottom});
}

#ifdef _WIN32
// Paths longer than the old limit of 260 characters are collected and read.
TEST(Walk, PathsPastTheOldLimit)
{
    TempDir t;
    std::string relative;
    for (int i = 0; i < 30; ++i) relative += "directory" + std::to_string(i) + "/";
    const std::string file = t.write(relative + "deep.txt", "deep\n");
    ASSERT_GT(file.size(), 300u);
    EXPECT_EQ(get_all_files(t.path()), std::vector<std::string>{file});
    platform::InputFile deep;
    const auto opened = deep.open(file);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().reason);
}
#endif

// Links, permissions, depth past the path limit and names as raw bytes are
// the POSIX file system's.
#ifndef _WIN32
TEST(Walk, FollowsLinksSkipsBrokenOnesAndEndsCycles)
{
    TempDir t;
    t.write("real/f.txt", "");
    fs::create_symlink(t / "real/f.txt", t / "file-link");
    fs::create_symlink(t / "real", t / "dir-link");
    fs::create_symlink(t / "nowhere", t / "broken");
    fs::create_symlink(t.path(), t / "real/loop");  // back to the top: a cycle
    const auto files = get_all_files(t.path());
    std::vector<std::string> sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{t / "dir-link/f.txt", t / "file-link", t / "real/f.txt"}));
}

TEST(Walk, UnlistableDirectoryIsSkipped)
{
    TempDir t;
    t.write("a.txt", "");
    t.write("locked/secret.txt", "");
    t.write("open/b.txt", "");
    TempDir out;
    const std::string diagnostics = out.write("stderr", "");
    const int err = ::open(diagnostics.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(err, 0);
    // Permissions do not stop root: run the walk as an unprivileged user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            ::chmod(t.path().c_str(), 0755);
            for (const auto& entry : fs::recursive_directory_iterator(t.path()))
                ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
            ::chmod((t / "locked").c_str(), 0);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        } else {
            ::chmod((t / "locked").c_str(), 0);
        }
        if (::access((t / "locked/secret.txt").c_str(), F_OK) == 0) ::_exit(4);
        ::dup2(err, 2);
        const auto files = get_all_files(t.path());
        std::vector<std::string> sorted(files.begin(), files.end());
        std::sort(sorted.begin(), sorted.end());
        ::_exit(sorted == std::vector<std::string>{t / "a.txt", t / "open/b.txt"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong files, 3: could not drop privileges, 4: not locked";
    ::close(err);
    // One line for the skipped directory, as find writes.
    EXPECT_EQ(testing_support::read_file(diagnostics),
              "Tilvo File Searcher: cannot list " + (t / "locked") + ": Permission denied\n");
}

// Far deeper than the system's limit on a path's length: every file is
// still collected, and can be read.
TEST(Walk, TreeDeeperThanThePathLimit)
{
    TempDir t;
    constexpr int depth = 6000, every = 1000;  // paths of up to 12,000 bytes
    std::vector<std::string> expected;
    std::string path = t.path();
    int dir = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(::mkdirat(dir, "d", 0755), 0);
        const int next = ::openat(dir, "d", O_RDONLY | O_DIRECTORY);
        ::close(dir);
        dir = next;
        ASSERT_GE(dir, 0);
        path += "/d";
        if (level % every == 0) {
            const int file = ::openat(dir, "f.txt", O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::write(file, "deep\n", 5), 5);
            ::close(file);
            expected.push_back(path + "/f.txt");
        }
    }
    ::close(dir);
    const auto files = get_all_files(t.path());
    std::vector<std::string> got(files.begin(), files.end());
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(platform::is_regular_file(expected.front()));
    platform::InputFile deepest;
    const auto opened = deepest.open(expected.front());  // the longest path sorts first
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().reason);

    // Taken apart from the top, so that no path grows long: each step lifts
    // the level below up one.
    const int top = ::open(t.path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 1; level <= depth; ++level) {
        ::unlinkat(top, "d/f.txt", 0);
        const bool last = level == depth;
        ASSERT_TRUE(last || ::renameat(top, "d/d", top, "next") == 0);
        ASSERT_EQ(::unlinkat(top, "d", AT_REMOVEDIR), 0);
        ASSERT_TRUE(last || ::renameat(top, "next", top, "d") == 0);
    }
    ::close(top);
}

// A stop request ends a walk that would take minutes (2^20 paths through
// linked directories) at the next entry: the sink asks for it well into the walk.
TEST(Walk, StopRequestEndsALongWalk)
{
    TempDir t;
    std::string level = t.path();
    for (int i = 0; i < 20; ++i) {
        fs::create_directory(level + "/n");
        t.write((level + "/n/f.txt").substr(t.path().size() + 1), "");
        fs::create_directory_symlink(level + "/n", level + "/a");
        fs::create_directory_symlink(level + "/n", level + "/b");
        level += "/n";
    }
    struct StopAfter : WalkSink {
        std::stop_source stop;
        int files = 0, entered_after_stop = 0;
        void entered(const std::string&) override { entered_after_stop += stop.stop_requested(); }
        void found(const std::string&) override
        {
            if (++files == 1000) stop.request_stop();
        }
    } sink;
    walk(t.path(), Depth::whole_tree, sink, sink.stop.get_token());
    EXPECT_EQ(sink.files, 1000);
    EXPECT_EQ(sink.entered_after_stop, 0);

    // The same through the worker's owner, as the application does when its
    // window goes: the stop is asked for at once, and the end is still published.
    testing_support::reset_shared_state();
    start_collection(wide(t.path()), true);
    stop_collection();
    EXPECT_EQ(wxg::g.filepos, 0);
    EXPECT_LT(wxg::g.files.size(), std::size_t{1} << 20);
}

TEST(Walk, NamesThatAreNotUtf8AreCollected)
{
    TempDir t;
    const std::string name = t / "caf\xe9.txt";
    std::ofstream(name) << "x";
    EXPECT_EQ(get_all_files(t.path()), std::vector<std::string>{name});
    EXPECT_TRUE(platform::is_regular_file(name));
}

#endif

}  // namespace
}  // namespace program
