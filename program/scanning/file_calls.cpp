// The file system's calls on a thread of their own: a call is handed over
// and its answer handed back, each side spinning a moment before it sleeps.
#include "scanning/file_calls.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace program {
namespace {

// The device that a file opened last was found to lie on, where that is a
// local disk's: a file opened after it on the same device is local too,
// without a question to the file system. Opens come one at a time, but a
// given-up one may still finish on its own thread.
class LocalDevice {
public:
    std::optional<std::uint64_t> get() const
    {
        const std::lock_guard lock(mutex_);
        return device_;
    }
    void set(std::optional<std::uint64_t> device)
    {
        const std::lock_guard lock(mutex_);
        device_ = device;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::uint64_t> device_;
};

class PlatformFile final : public FileSource {
public:
    explicit PlatformFile(std::shared_ptr<LocalDevice> local) : local_(std::move(local)) {}
    Expected<void> open(const std::string& path) override
    {
        auto opened = file_.open(path, local_->get());
        if (opened && file_.on_local_disk()) local_->set(file_.device());
        return opened;
    }
    Expected<std::size_t> read(char* into, std::size_t n) override { return file_.read(into, n); }
    std::optional<Expected<std::size_t>> read_if_ready(char* into, std::size_t n) override
    {
        return file_.read_if_ready(into, n);
    }
    bool on_local_disk() const override { return file_.on_local_disk(); }
    std::optional<std::uint64_t> device() const override { return file_.device(); }
    std::optional<std::uint64_t> folder_device(const std::string& path) override
    {
        return platform::folder_device(path);
    }

private:
    std::shared_ptr<LocalDevice> local_;
    platform::InputFile file_;
};

// A read of a cached file takes tens of microseconds: for about as long, each
// side looks for the other's hand-over before it sleeps, so that reading a
// file does not cost two wake-ups a read.
constexpr auto spin_for = std::chrono::microseconds(100);

// How long leaving waits for a call under way before it leaves the call to its thread.
constexpr auto leaving_grace = std::chrono::milliseconds(500);

// The folder part of a path: all before its last separator.
std::string_view folder_of(std::string_view path)
{
    const auto slash = path.find_last_of(
#ifdef _WIN32
        "\\/"
#else
        '/'
#endif
    );
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Opens `path` as a new file from `opener`, closing the one before first.
Expected<std::size_t> open_file(std::unique_ptr<FileSource>& file, const std::string& path, const FileOpener& opener)
{
    file.reset();
    file = opener();
    if (auto opened = file->open(path); !opened) {
        file.reset();
        return opened.error();
    }
    return std::size_t{0};
}

template <typename Ready>
bool spin_until(Ready ready, FileCalls::Clock::time_point until)
{
    const auto end = std::min(until, FileCalls::Clock::now() + spin_for);
    for (unsigned i = 0;; ++i) {
        if (ready()) return true;
        if (i % 64 == 63 && FileCalls::Clock::now() >= end) return false;
    }
}

}  // namespace

FileOpener platform_files()
{
    return [local = std::make_shared<LocalDevice>()] { return std::make_unique<PlatformFile>(local); };
}

// What the owner and the thread share. The call, the answer and the file are
// the thread's while `state` is `called`, the owner's otherwise.
struct FileCalls::Worker {
    enum State { idle, called, answered };

    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<State> state{idle};
    std::atomic<bool> stop{false};  // the owner has left: end once the call under way is done
    bool forgotten = false;         // no one takes the answer of the call under way
    Call call;
    std::optional<Expected<std::size_t>> result;
    std::unique_ptr<FileSource> file;
    std::shared_ptr<void> keep;  // what a given-up call may still touch

    void run()
    {
        for (bool spin = false;;) {
            if (spin)
                spin_until([this] { return stop.load() || state.load(std::memory_order_acquire) == called; },
                           Clock::time_point::max());
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return stop || state == called; });
            if (state != called) break;
            Call current = std::move(call);
            lock.unlock();
            std::optional<Expected<std::size_t>> answer;
            try {
                answer.emplace(current(file));
            } catch (const std::exception& e) {  // the call fails, not the thread
                answer.emplace(Failure{e.what()});
            }
            // The next call on a file of a local disk is made by the owner
            // itself, unless a read must wait on the disk: no use looking
            // for it. (The file is the owner's once the answer is given.)
            spin = !(file && file->on_local_disk());
            lock.lock();
            result = std::move(answer);
            state.store(forgotten ? idle : answered, std::memory_order_release);
            forgotten = false;
            lock.unlock();
            changed.notify_all();
        }
        file.reset();
    }
};

FileCalls::FileCalls(FileOpener opener) : opener_(std::move(opener))
{
    new_worker();
}

FileCalls::~FileCalls()
{
    {
        const std::lock_guard lock(worker_->mutex);  // so that a thread about to wait sees it
        worker_->stop = true;
    }
    worker_->changed.notify_all();
    // A close of a file that answers ends at once; a call that does not
    // answer within the grace is left to its thread, so that leaving never
    // waits on it.
    std::unique_lock lock(worker_->mutex);
    const bool idle =
        worker_->changed.wait_for(lock, leaving_grace, [this] { return worker_->state != Worker::called; });
    lock.unlock();
    if (idle)
        thread_.join();
    else
        thread_.detach();
}

void FileCalls::new_worker()
{
    worker_ = std::make_shared<Worker>();
    thread_ = std::thread([worker = worker_] { worker->run(); });
}

void FileCalls::start(Call call, bool forgotten)
{
    // Only a forgotten close may still be under way: one that takes this long
    // is left to its thread.
    if (worker_->state.load(std::memory_order_acquire) == Worker::called) give_up({});
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->call = std::move(call);
        worker_->result.reset();
        worker_->forgotten = forgotten;
        worker_->state.store(Worker::called, std::memory_order_release);
    }
    worker_->changed.notify_all();
    waiting_ = !forgotten;
}

bool FileCalls::idle() const
{
    return !waiting_ && worker_->state.load(std::memory_order_acquire) != Worker::called;
}

template <typename Here>
void FileCalls::make_here(const Here& call, bool forgotten)
{
    try {
        answered_here_.emplace(call(worker_->file));
    } catch (const std::exception& e) {  // the call fails, not the scan
        answered_here_.emplace(Failure{e.what()});
    }
    if (forgotten) answered_here_.reset();
    waiting_ = !forgotten;
}

void FileCalls::ahead(const std::string& path)
{
    const std::string_view folder = folder_of(path);
    if (folder.empty() || (probe_ && folder == ahead_folder_)) return;
    if (!probe_) {
        probe_ = std::make_unique<FolderProbe>([source = std::shared_ptr<FileSource>(opener_())](const std::string& f) {
            return source->folder_device(f);
        });
    }
    ahead_folder_ = folder;
    probe_->ahead(ahead_folder_);
}

bool FileCalls::looked_ahead(const std::string& path, Clock::time_point until)
{
    const std::string folder(folder_of(path));
    return probe_ && probe_->found(folder, until).has_value();
}

bool FileCalls::on_local_device(std::string_view folder)
{
    if (!local_device_ || !probe_) return false;
    const auto found = probe_->found(std::string(folder));
    return found && *found == local_device_;
}

void FileCalls::open(std::string path)
{
    const std::string_view folder = folder_of(path);
    const bool here = idle() && ((!local_folder_.empty() && folder == local_folder_) || on_local_device(folder));
    opening_ = true;
    opening_folder_.assign(folder);  // into the room of the folder before
    if (here) {
        make_here([&](std::unique_ptr<FileSource>& file) { return open_file(file, path, opener_); }, false);
        return;
    }
    start([path = std::move(path),
           opener = opener_](std::unique_ptr<FileSource>& file) { return open_file(file, path, opener); },
          false);
}

void FileCalls::read(char* into, std::size_t n)
{
    start(
        [into, n](std::unique_ptr<FileSource>& file) -> Expected<std::size_t> {
            if (!file) return Failure{"no file is open"};
            return file->read(into, n);
        },
        false);
}

void FileCalls::close(bool forgotten)
{
    Call call = [](std::unique_ptr<FileSource>& file) -> Expected<std::size_t> {
        file.reset();
        return std::size_t{0};
    };
    if (idle() && worker_->file && worker_->file->on_local_disk())
        make_here(call, forgotten);
    else
        start(std::move(call), forgotten);
}

std::optional<Expected<std::size_t>> FileCalls::read_now(char* into, std::size_t n)
{
    // The file is this thread's while no call is under way.
    if (waiting_ || worker_->state.load(std::memory_order_acquire) == Worker::called || !worker_->file)
        return std::nullopt;
    return worker_->file->read_if_ready(into, n);
}

std::optional<Expected<std::size_t>> FileCalls::answer(const Until& until)
{
    std::optional<Expected<std::size_t>> answer;
    if (answered_here_) {
        answer = std::exchange(answered_here_, std::nullopt);
    } else {
        Worker& w = *worker_;
        const auto deadline = until();
        if (!spin_until([&w] { return w.state.load(std::memory_order_acquire) == Worker::answered; }, deadline)) {
            std::unique_lock lock(w.mutex);
            if (!w.changed.wait_until(lock, deadline, [&w] { return w.state == Worker::answered; }))
                return std::nullopt;
        }
        const std::lock_guard lock(w.mutex);
        w.state = Worker::idle;
        answer = std::move(w.result);
    }
    waiting_ = false;
    // An open's answer says whether the next file of its folder may be opened here.
    if (std::exchange(opening_, false)) {
        const bool local = answer && *answer && worker_->file && worker_->file->on_local_disk();
        if (local) {
            local_folder_.assign(opening_folder_);
            if (auto device = worker_->file->device()) local_device_ = device;
        } else {
            local_folder_.clear();
        }
    }
    return answer;
}

void FileCalls::give_up(std::shared_ptr<void> keep)
{
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
        worker_->keep = std::move(keep);
    }
    worker_->changed.notify_all();
    thread_.detach();
    waiting_ = false;
    opening_ = false;
    new_worker();
}

}  // namespace program
