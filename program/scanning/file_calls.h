// FileCalls: the calls of a scan that may block on the file system (open,
// read, close), made one at a time on a thread of their own. No toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/failure.h"
#include "scanning/folder_probe.h"

namespace program {

// The calls that one file needs: the platform's file, or a test's stand-in.
// Destroying it closes the file.
class FileSource {
public:
    virtual ~FileSource() = default;
    [[nodiscard]] virtual Expected<void> open(const std::string& path) = 0;
    // Up to n bytes into `into`; 0 at the end of the file.
    [[nodiscard]] virtual Expected<std::size_t> read(char* into, std::size_t n) = 0;
    // The same where the bytes can be had without waiting; nullopt, nothing
    // read, where they cannot, or where the source cannot tell.
    [[nodiscard]] virtual std::optional<Expected<std::size_t>> read_if_ready(char*, std::size_t)
    {
        return std::nullopt;
    }
    // The open file lies where opening and closing the files beside it never
    // waits on a device or a server (a local disk); false where unsure.
    virtual bool on_local_disk() const { return false; }
    // The device the open file lies on, where the source can tell.
    virtual std::optional<std::uint64_t> device() const { return std::nullopt; }
    // The device of the folder at `path`, where the source can tell; asked
    // on a thread that alone may wait on it, of a source that opens nothing.
    virtual std::optional<std::uint64_t> folder_device(const std::string&) { return std::nullopt; }
};

// Makes the source of each file that a scan opens.
using FileOpener = std::function<std::unique_ptr<FileSource>()>;

// The platform's files (platform::InputFile).
FileOpener platform_files();

// The file system's calls for one file at a time, made on a thread that
// alone may wait on them, so that a file that never answers holds that
// thread and nothing else. One call is under way at a time; its answer is
// waited for with a deadline, and a call that has not answered can be given
// up: its thread finishes it alone, closes its file and ends, touching
// nothing but what it was given, and the next call goes to a new thread.
class FileCalls {
public:
    using Clock = std::chrono::steady_clock;

    // Until when an answer is waited for: a time on the steady clock, or a
    // function that reckons it, asked only where the answer has not come at
    // once (so that a call made on this thread reads no clock).
    class Until {
    public:
        Until(Clock::time_point at) : at_(at) {}  // NOLINT(google-explicit-constructor): a time is a deadline
        explicit Until(std::function<Clock::time_point()> reckon) : reckon_(std::move(reckon)) {}
        Clock::time_point operator()() const { return reckon_ ? reckon_() : at_; }

    private:
        Clock::time_point at_{};
        std::function<Clock::time_point()> reckon_;
    };

    explicit FileCalls(FileOpener opener);
    FileCalls(const FileCalls&) = delete;
    FileCalls& operator=(const FileCalls&) = delete;
    // Waits for an idle thread to end; one in a call is left to end alone.
    ~FileCalls();

    // Each starts a call: opening `path` (the file before closed first),
    // reading up to n bytes into `into` (memory that must stay valid until
    // the answer is taken or the call given up), or closing the file. A
    // close that is `forgotten` has no answer to wait for. A file on a local
    // disk is closed, and the next file of its folder opened, at once on
    // this thread: handing each over would cost more than the call.
    void open(std::string path);
    void read(char* into, std::size_t n);
    void close(bool forgotten = false);

    // A file that will be opened later, after the ones named before it: its
    // folder is looked at ahead, on a thread of its own. A file in a folder
    // found on the device of a file on a local disk is opened at once on
    // this thread, as the next file of a local folder is. Folders one after
    // another alike are looked at once.
    void ahead(const std::string& path);
    // Whether the folder of `path`, named ahead, has been looked at by
    // `until` (for tests: the look is never waited for otherwise).
    bool looked_ahead(const std::string& path, Clock::time_point until);

    // A read made at once on this thread, where no call is under way and the
    // file can give its bytes without waiting (FileSource::read_if_ready): a
    // cached file on a local disk is read where it is then matched, in this
    // core's cache. Nullopt: start a read instead.
    std::optional<Expected<std::size_t>> read_now(char* into, std::size_t n);

    // The answer to the call under way (the bytes read; 0 for an open or a
    // close), taken once it has come by `until`; nullopt while it has not.
    std::optional<Expected<std::size_t>> answer(const Until& until);
    // A call has been started and its answer not taken.
    bool waiting() const { return waiting_; }

    // Gives up the call under way: its thread keeps `keep` (the memory it
    // reads into) and the file until the call returns.
    void give_up(std::shared_ptr<void> keep);

private:
    struct Worker;
    // A call, made on the thread with the file it has open (none before the first open).
    using Call = std::function<Expected<std::size_t>(std::unique_ptr<FileSource>& file)>;
    void start(Call call, bool forgotten);
    // Makes the call on this thread, where no call is under way; its answer
    // is taken as a started call's is.
    template <typename Here>
    void make_here(const Here& call, bool forgotten);
    // No call under way: the file is this thread's.
    bool idle() const;
    // The folder, named ahead, was found on the device of a file on a local disk.
    bool on_local_device(std::string_view folder);
    void new_worker();

    FileOpener opener_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
    bool waiting_ = false;
    std::optional<Expected<std::size_t>> answered_here_;  // the answer of a call made on this thread
    bool opening_ = false;                       // an open is under way: its answer says whether its folder is local
    std::string opening_folder_;                 // the folder of the file it opens
    std::string local_folder_;                   // the folder of the last file opened, where it lies on a local disk
    std::optional<std::uint64_t> local_device_;  // the device of a file found on a local disk
    std::unique_ptr<FolderProbe> probe_;         // the folders named ahead, once one is
    std::string ahead_folder_;                   // the last of them
};

}  // namespace program
