// The log file written step by step, each step's failure said in words: the
// file created, the head, the body a megabyte at a time, then closed.
#include "log/log_file.h"

#include <utility>

#include "log/log_format.h"
#include "platform/files.h"

namespace program {

Expected<void> write_log_file(const std::string& path, const ResultList& results, const std::tm& local_time)
{
    auto created = platform::create_file(path);
    if (!created) return created.error();
    platform::OutputFile out = std::move(*created);
    if (auto written = write_log_body(out.get(), results, log_head(local_time)); !written) return written;
    // Buffered bytes go out at the close, which can fail as a write can.
    if (auto closed = platform::close_file(std::move(out)); !closed)
        return Failure{"closing it failed: " + closed.error().reason};
    return {};
}

}  // namespace program
