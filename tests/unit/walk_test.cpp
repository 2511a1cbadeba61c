// The file collection: order, links, cycles, depth, unlistable directories,
// and the publication of the end of the collection in g.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "setup/walk.h"
#include "shell/wxg.h"
#include "support/temp_dir.h"

namespace program {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Every regular file below `dir`, depth first, in the order the platform lists it.
void platform_order(const std::string& dir, std::vector<std::string>& out)
{
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string child = dir + "/" + entry.path().filename().string();
        if (entry.is_directory()) platform_order(child, out);
        else if (entry.is_regular_file()) out.push_back(child);
    }
}

std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

void reset_g()
{
    std::lock_guard lock(wxg::g.mutex);
    wxg::g.files.clear();
    wxg::g.filepos = -1;
    wxg::g.currently.reset();
}

TEST(Walk, DepthFirstInListingOrder)
{
    TempDir t;
    for (const char* f : {"a.txt", "z.txt", "sub/x.txt", "sub/deeper/y.txt", "sub/w.txt", "m/n.txt", ".hidden"})
        t.write(f, "x\n");
    fs::create_directory(t / "empty");
    std::vector<std::string> expected;
    platform_order(t.path(), expected);
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(get_all_files(t.path()), expected);
}

TEST(Walk, BuildpathPublishesFilesThenEnd)
{
    TempDir t;
    t.write("a.txt", "");
    t.write("sub/b.txt", "");
    reset_g();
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
    reset_g();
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
    reset_g();
    buildpath(wide(t.path()), false);
    EXPECT_TRUE(wxg::g.files.empty());
    EXPECT_EQ(wxg::g.filepos, 0);
    reset_g();
    buildpath(wide(t / "missing"), true);  // vanished before the walk: still ends
    EXPECT_TRUE(wxg::g.files.empty());
    EXPECT_EQ(wxg::g.filepos, 0);
}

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

TEST(Walk, VeryDeepTreeDoesNotExhaustTheStack)
{
    TempDir t;
    std::string dir = t.path();
    for (int i = 0; i < 1500; ++i) {  // deeper than a recursive walk's frames would like
        dir += "/d";
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    }
    std::ofstream(dir + "/bottom.txt") << "x";
    std::vector<std::string> expected{dir + "/bottom.txt"};
    EXPECT_EQ(get_all_files(t.path()), expected);
}

TEST(Walk, UnlistableDirectoryIsSkipped)
{
    TempDir t;
    t.write("a.txt", "");
    t.write("locked/secret.txt", "");
    t.write("open/b.txt", "");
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
        const auto files = get_all_files(t.path());
        std::vector<std::string> sorted(files.begin(), files.end());
        std::sort(sorted.begin(), sorted.end());
        ::_exit(sorted == std::vector<std::string>{t / "a.txt", t / "open/b.txt"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong files, 3: could not drop privileges, 4: not locked";
}

TEST(Walk, NamesThatAreNotUtf8AreCollected)
{
    TempDir t;
    const std::string name = t / "caf\xe9.txt";
    std::ofstream(name) << "x";
    EXPECT_EQ(get_all_files(t.path()), std::vector<std::string>{name});
    EXPECT_TRUE(platform::is_regular_file(name));
}

}  // namespace
}  // namespace program
