// The folders asked for, in scan order, and the thread that looks at each in
// turn; indexes count from the first folder ever asked, so a look survives
// the folders before it being dropped.
#include "scanning/folder_probe.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

namespace program {

struct FolderProbe::Shared {
    struct Folder {
        std::string path;
        bool looked = false;
        std::optional<std::uint64_t> device;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Folder> folders;  // in scan order
    std::size_t dropped = 0;     // folders dropped before the first of `folders`
    // The folder after the last one taken for a look, counted as `dropped`
    // is; never before the first kept, as only folders looked at are dropped.
    std::size_t next = 0;
    bool looking = false;  // the thread is in a look
    bool asleep = false;   // the thread waits for a folder, and has not been woken
    bool stop = false;

    std::size_t end() const { return dropped + folders.size(); }

    void run(const DeviceOf& device_of)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            while (!stop && next >= end()) {
                asleep = true;
                changed.wait(lock);
                asleep = false;
            }
            if (stop) return;
            const std::size_t index = next;
            const std::string path = folders[index - dropped].path;
            next = index + 1;
            looking = true;
            lock.unlock();
            std::optional<std::uint64_t> device;
            try {
                device = device_of(path);
            } catch (const std::exception&) {  // a look that fails tells nothing
            }
            lock.lock();
            looking = false;
            if (index >= dropped) {  // not dropped meanwhile, with the many never asked for
                folders[index - dropped].looked = true;
                folders[index - dropped].device = device;
            }
            changed.notify_all();
        }
    }
};

FolderProbe::FolderProbe(DeviceOf device_of) : shared_(std::make_shared<Shared>()), device_of_(std::move(device_of)) {}

FolderProbe::~FolderProbe()
{
    if (!started_) return;
    bool busy = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        busy = shared_->looking;
    }
    shared_->changed.notify_all();
    // A look that never ends keeps its thread, and the state it shares, alone.
    if (busy)
        thread_.detach();
    else
        thread_.join();
}

void FolderProbe::ahead(std::string folder)
{
    bool wake = false;
    {
        const std::lock_guard lock(shared_->mutex);
        Shared& s = *shared_;
        if (!s.folders.empty() && s.folders.back().path == folder) return;
        if (s.end() - s.next >= most_waiting) return;
        // Folders looked at and never asked for (the scan opened their files
        // another way) go once there are many.
        while (s.folders.size() >= 2 * most_waiting && s.dropped < s.next) {
            s.folders.pop_front();
            ++s.dropped;
        }
        s.folders.push_back({std::move(folder), false, std::nullopt});
        // Waking the thread costs a system call, and on a virtual machine
        // tens of microseconds: once is enough for the folders asked meanwhile.
        wake = std::exchange(s.asleep, false);
    }
    if (wake) shared_->changed.notify_all();
    if (!started_) {
        started_ = true;
        thread_ = std::thread([shared = shared_, device_of = device_of_] { shared->run(device_of); });
    }
}

std::optional<std::optional<std::uint64_t>> FolderProbe::found(const std::string& folder, Clock::time_point until)
{
    std::unique_lock lock(shared_->mutex);
    Shared& s = *shared_;
    std::size_t at = 0;
    const auto looked = [&] {
        for (at = 0; at < s.folders.size(); ++at)
            if (s.folders[at].path == folder) return s.folders[at].looked;
        return false;
    };
    if (!looked() && (until == Clock::time_point::min() || !s.changed.wait_until(lock, until, looked)))
        return std::nullopt;
    const std::optional<std::uint64_t> device = s.folders[at].device;
    s.folders.erase(s.folders.begin(), s.folders.begin() + static_cast<std::ptrdiff_t>(at));
    s.dropped += at;
    return device;
}

}  // namespace program
