// The worker thread's body and its one owner. Only the user-interface thread
// starts, stops and joins it; only buildpath writes g on the worker's side.
#include "window/collector.h"

#include <exception>
#include <mutex>
#include <thread>

#include "core/diagnostic.h"
#include "core/make.h"
#include "setup/walk.h"
#include "window/wxg.h"

namespace program {
namespace {

std::jthread worker;

// Writes what the walk reports into g: each directory entered as it comes,
// the paths privately until the walk ends.
class IntoSharedState : public WalkSink {
public:
    void entered(const std::string& directory) override
    {
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.currently = directory;
    }
    void found(const std::string& path) override { paths_.push_back(path); }

    // Publishes the paths and then the end of the collection, on every way
    // out: the last access to g of this worker.
    ~IntoSharedState() override
    {
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.files = std::move(paths_);  // search() emptied it before the worker started
        wxg::g.filepos = 0;
    }

private:
    PathList paths_;
};

}  // namespace

void buildpath(const std::wstring& path, bool rec, std::stop_token stop)
{
    IntoSharedState into_g;
    try {
        walk(make({Text{path}}), rec ? Depth::whole_tree : Depth::one_directory, into_g, stop);
    } catch (const std::exception& e) {
        diagnostic(std::string("file collection stopped early: ") + e.what());
    }
}

void start_collection(const std::wstring& path, bool subdirectories)
{
    join_collection();
    worker = std::jthread([path, subdirectories](std::stop_token stop) { buildpath(path, subdirectories, stop); });
}

void join_collection()
{
    if (worker.joinable()) worker.join();
}

void stop_collection()
{
    worker.request_stop();
    join_collection();
}

}  // namespace program
