// The search log's text: its head, and its body written to a stream, with
// LF line ends and the stored bytes unchanged. No toolkit.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/result_list.h"

namespace program {

// The title line and the "Run at: " line for the given local time.
std::string log_head(const std::tm& local_time);

// `head`, the count line, then for each entry its file line (when the path
// changes) and its result line, written a megabyte at a time. A failed write
// stops it, with a failure that says what it was writing and why it failed.
[[nodiscard]] Expected<void> write_log_body(std::FILE* out, const ResultList& results, std::string_view head = {});

}  // namespace program
