// The worker thread's one owner. Only the user-interface thread calls these.
#include "setup/collector.h"

#include <thread>

#include "setup/walk.h"

namespace program {
namespace {
std::jthread worker;
}

void start_collection(const std::wstring& path, bool rec)
{
    join_collection();
    worker = std::jthread([path, rec](std::stop_token stop) { buildpath(path, rec, stop); });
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
