// The worker thread's one owner. Only the user-interface thread calls these.
#include "setup/collector.h"

#include <thread>

#include "setup/walk.h"

namespace program {
namespace {
std::thread worker;
}

void start_collection(const std::wstring& path, bool rec)
{
    join_collection();
    worker = std::thread(buildpath, path, rec);
}

void join_collection()
{
    if (worker.joinable()) worker.join();
}

}  // namespace program
