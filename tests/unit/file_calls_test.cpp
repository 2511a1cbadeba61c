// Where the scan's file calls are made: on the file thread, but for the
// files beside one on a local disk, which are opened and closed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scanning/file_calls.h"

namespace program {
namespace {

// A file that answers at once, says it is on a local disk (device 1) where
// its path holds "local" and on a share (device 2) elsewhere, and notes on
// which thread each of its calls was made. Its folders lie on the same devices.
class NotedFile final : public FileSource {
public:
    explicit NotedFile(std::shared_ptr<std::vector<std::string>> notes) : notes_(std::move(notes)) {}
    ~NotedFile() override
    {
        if (!path_.empty()) note("close");
    }
    Expected<void> open(const std::string& path) override
    {
        path_ = path;
        note("open");
        return {};
    }
    Expected<std::size_t> read(char*, std::size_t) override { return std::size_t{0}; }
    bool on_local_disk() const override { return path_.find("local") != std::string::npos; }
    std::optional<std::uint64_t> device() const override { return on_local_disk() ? 1 : 2; }
    std::optional<std::uint64_t> folder_device(const std::string& folder) override
    {
        return folder.find("local") != std::string::npos ? 1 : 2;
    }

private:
    void note(const char* call)
    {
        notes_->push_back(std::string(call) + " " + path_ +
                          (std::this_thread::get_id() == main_thread ? " here" : " on the file thread"));
    }
    std::shared_ptr<std::vector<std::string>> notes_;
    std::string path_;

public:
    static inline std::thread::id main_thread;
};

constexpr auto whenever = FileCalls::Clock::time_point::max();

// Opens and closes each file in turn, as a scan does; a file named ahead is
// opened once its folder has been looked at.
void open_and_close(FileCalls& calls, const std::vector<std::string>& paths,
                    const std::vector<std::string>& named_ahead = {})
{
    for (const std::string& path : paths) {
        if (std::find(named_ahead.begin(), named_ahead.end(), path) != named_ahead.end()) {
            ASSERT_TRUE(calls.looked_ahead(path, whenever)) << path;
        }
        calls.open(path);
        ASSERT_TRUE(calls.answer(whenever)->has_value()) << path;
        calls.close();
        if (calls.waiting()) {
            ASSERT_TRUE(calls.answer(whenever).has_value()) << path;
        }
    }
}

TEST(FileCalls, FilesBesideOneOnALocalDiskAreOpenedAndClosedHere)
{
    NotedFile::main_thread = std::this_thread::get_id();
    auto notes = std::make_shared<std::vector<std::string>>();
    {
        FileCalls calls([notes] { return std::make_unique<NotedFile>(notes); });
        open_and_close(calls, {"local/a", "local/b", "share/c", "share/d", "local/e", "local/f"});
    }
    EXPECT_EQ(*notes, (std::vector<std::string>{
                          // The first of a folder proves it local; the next is opened here.
                          "open local/a on the file thread",
                          "close local/a here",
                          "open local/b here",
                          "close local/b here",
                          // A file that is not on a local disk is left to the file thread.
                          "open share/c on the file thread",
                          "close share/c on the file thread",
                          "open share/d on the file thread",
                          "close share/d on the file thread",
                          "open local/e on the file thread",
                          "close local/e here",
                          "open local/f here",
                          "close local/f here",
                      }));
}

// The first file of a folder found ahead on the device of a file on a local
// disk is opened here too; one on another device, or in a folder not named
// ahead, is left to the file thread.
TEST(FileCalls, FilesOfAFolderFoundAheadOnALocalDeviceAreOpenedHere)
{
    NotedFile::main_thread = std::this_thread::get_id();
    auto notes = std::make_shared<std::vector<std::string>>();
    {
        FileCalls calls([notes] { return std::make_unique<NotedFile>(notes); });
        const std::vector<std::string> named_ahead{"local/a", "local2/b", "share/c", "local4/e"};
        for (const std::string& path : named_ahead) calls.ahead(path);
        open_and_close(calls, {"local/a", "local2/b", "share/c", "local3/d", "local4/e"}, named_ahead);
    }
    EXPECT_EQ(*notes, (std::vector<std::string>{
                          // No file has been found on a local disk yet.
                          "open local/a on the file thread",
                          "close local/a here",
                          "open local2/b here",
                          "close local2/b here",
                          "open share/c on the file thread",
                          "close share/c on the file thread",
                          "open local3/d on the file thread",
                          "close local3/d here",
                          "open local4/e here",
                          "close local4/e here",
                      }));
}

}  // namespace
}  // namespace program
