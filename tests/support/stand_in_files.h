// Files that answer as their names say, behind the scan's file calls: some
// never answer until the test ends, without any sleep; the rest are real.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "scanning/file_calls.h"

namespace program::testing_support {

// A file whose name holds "stuck-open" never answers its open, "stuck-read"
// its reads after the first, "stuck-close" its close; "one-byte" is read a
// byte at a time; "eio" fails its first read at once. Every call that never
// answers is let go when the stand-ins are destroyed.
class StandInFiles {
public:
    StandInFiles() = default;
    StandInFiles(const StandInFiles&) = delete;
    StandInFiles& operator=(const StandInFiles&) = delete;
    ~StandInFiles() { gate_->release(); }

    FileOpener opener() const
    {
        return [gate = gate_] { return std::make_unique<Source>(gate); };
    }

private:
    // Where the calls that do not answer wait.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool released = false;
        void wait()
        {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return released; });
        }
        void release()
        {
            {
                const std::lock_guard lock(mutex);
                released = true;
            }
            opened.notify_all();
        }
    };

    class Source final : public FileSource {
    public:
        explicit Source(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
        ~Source() override
        {
            if (is("stuck-close")) gate_->wait();
        }
        Expected<void> open(const std::string& path) override
        {
            path_ = path;
            if (is("stuck-open")) {
                gate_->wait();
                return Failure{"let go"};
            }
            return file_.open(path);
        }
        Expected<std::size_t> read(char* into, std::size_t n) override
        {
            if (is("eio")) return Failure{"Input/output error"};
            if (is("stuck-read") && reads_ > 0) {
                gate_->wait();
                return Failure{"let go"};
            }
            ++reads_;
            return file_.read(into, is("one-byte") ? 1 : n);
        }

    private:
        bool is(const char* kind) const { return path_.find(kind) != std::string::npos; }
        std::shared_ptr<Gate> gate_;
        platform::InputFile file_;
        std::string path_;
        int reads_ = 0;
    };

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace program::testing_support
