// The text of the search log and of the result labels, built with make.
// Pure: callers decide where the bytes go.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "core/result_list.h"

namespace program {

// The bytes after the last backslash or forward slash of a path.
std::string_view base_name(std::string_view path);

// "Line N: " followed by the stored line, byte for byte.
std::string result_label(const ResultView& entry);

// The longest file name and the longest result label (by their bytes),
// each cut to `cap` characters and without a final line end: what the
// columns of the results screen are measured by.
struct LongestLabels {
    std::string file, result;
};
LongestLabels longest_labels(const ResultList& results, std::size_t cap);

// The title line and the "Run at: " line for the given local time.
std::string log_head(const std::tm& local_time);

// The count line, then for each entry its file line (when the path changes)
// and its result line, written a megabyte at a time. Returns false when a
// write fails.
bool write_log_body(std::FILE* out, const ResultList& results);

}  // namespace program
