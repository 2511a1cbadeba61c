// FolderProbe: the devices of the folders a scan will come to, found ahead of
// it on a thread of their own, where a folder that never answers holds nothing else.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace program {

// Folders are asked for in the order the scan comes to them, and looked at
// one at a time, in that order; a folder whose look never ends holds up only
// the looks after it. What was found for a folder stays until the scan has
// passed it.
class FolderProbe {
public:
    using Clock = std::chrono::steady_clock;
    // The device a folder lies on; nullopt where that cannot be told.
    using DeviceOf = std::function<std::optional<std::uint64_t>(const std::string& folder)>;

    explicit FolderProbe(DeviceOf device_of);
    FolderProbe(const FolderProbe&) = delete;
    FolderProbe& operator=(const FolderProbe&) = delete;
    // Waits for an idle thread to end; one in a look is left to end alone.
    ~FolderProbe();

    // The scan will come to `folder` after the folders asked for before it.
    // Left unasked where many are still waiting for their look.
    void ahead(std::string folder);
    // The device found for `folder` where it has been looked at by `until`
    // (nullopt inside where none could be told); what was found for the
    // folders before it is dropped, as the scan has passed them. Nullopt
    // where the look has not ended or the folder was not asked for.
    std::optional<std::optional<std::uint64_t>> found(const std::string& folder,
                                                      Clock::time_point until = Clock::time_point::min());

    // Folders waiting for their look at most; more are left unasked.
    static constexpr std::size_t most_waiting = 64;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    DeviceOf device_of_;
    std::thread thread_;  // started by the first folder asked for
    bool started_ = false;
};

}  // namespace program
