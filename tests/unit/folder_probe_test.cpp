// The folders a scan will come to, looked at ahead of it: each once, in
// order, and a look that never ends holds up only the looks after it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "scanning/folder_probe.h"

namespace program {
namespace {

constexpr auto whenever = FolderProbe::Clock::time_point::max();
constexpr auto now = FolderProbe::Clock::time_point::min();  // what the scan asks: no waiting

// What found() gives for a folder looked at: its device, or none told.
using Found = std::optional<std::optional<std::uint64_t>>;
const Found no_device = std::make_optional(std::optional<std::uint64_t>());
const Found device_7 = std::make_optional(std::optional<std::uint64_t>(7));

// Folders under /disk lie on device 7; a look at /stuck waits until let go.
struct Folders {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck_entered = false, let_go = false;
    std::atomic<int> looks{0};

    std::optional<std::uint64_t> device_of(const std::string& folder)
    {
        ++looks;
        if (folder == "/stuck") {
            std::unique_lock lock(mutex);
            stuck_entered = true;
            changed.notify_all();
            changed.wait(lock, [this] { return let_go; });
        }
        if (folder.rfind("/disk", 0) == 0) return 7;
        return std::nullopt;
    }
    void wait_for_stuck()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stuck_entered; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        let_go = true;
        changed.notify_all();
    }
};

FolderProbe::DeviceOf looks_at(const std::shared_ptr<Folders>& folders)
{
    return [folders](const std::string& folder) { return folders->device_of(folder); };
}

TEST(FolderProbe, LooksAtEachFolderOnceInTheOrderAsked)
{
    const auto folders = std::make_shared<Folders>();
    FolderProbe probe(looks_at(folders));
    EXPECT_EQ(probe.found("/disk/a", now), std::nullopt) << "not asked for";
    for (const char* folder : {"/disk/a", "/disk/a", "/share", "/disk/b", "/disk/b"}) probe.ahead(folder);

    EXPECT_EQ(probe.found("/share", whenever), no_device);
    EXPECT_EQ(probe.found("/disk/b", whenever), device_7);
    EXPECT_EQ(folders->looks, 3) << "a folder asked twice in a row is looked at once";
    // The scan has passed the folders before /disk/b: what was found for them is gone.
    EXPECT_EQ(probe.found("/disk/a", now), std::nullopt);
    EXPECT_EQ(probe.found("/disk/b", now), device_7);
}

TEST(FolderProbe, ALookThatNeverEndsHoldsUpOnlyTheLooksAfterIt)
{
    const auto folders = std::make_shared<Folders>();
    {
        FolderProbe probe(looks_at(folders));
        probe.ahead("/disk/a");
        probe.ahead("/stuck");
        probe.ahead("/disk/b");
        EXPECT_EQ(probe.found("/disk/a", whenever), device_7);
        folders->wait_for_stuck();
        EXPECT_EQ(probe.found("/disk/b", now), std::nullopt) << "not looked at yet";
        // Leaving does not wait for the look under way: it is left to its thread.
    }
    folders->release();
}

TEST(FolderProbe, FoldersWaitingBehindAStuckLookAreBounded)
{
    const auto folders = std::make_shared<Folders>();
    FolderProbe probe(looks_at(folders));
    probe.ahead("/stuck");
    folders->wait_for_stuck();
    for (int i = 0; i < 100; ++i) probe.ahead("/disk/" + std::to_string(i));
    folders->release();
    const std::string last_kept = "/disk/" + std::to_string(FolderProbe::most_waiting - 1);
    EXPECT_EQ(probe.found(last_kept, whenever), device_7);
    EXPECT_EQ(probe.found("/disk/" + std::to_string(FolderProbe::most_waiting), now), std::nullopt) << "left unasked";
    EXPECT_EQ(folders->looks, 1 + static_cast<int>(FolderProbe::most_waiting));
}

}  // namespace
}  // namespace program
