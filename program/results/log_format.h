// The text of the search log and of the result labels, built with make.
// Pure: callers decide where the bytes go.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "shell/wxg.h"

namespace program {

// The bytes after the last backslash or forward slash of a path.
std::string_view base_name(std::string_view path);

// "Line N: " followed by the stored line, byte for byte.
std::string result_label(const wxg::ResultEntry& entry);

// The title line and the "Run at: " line for the given local time.
std::string log_head(const std::tm& local_time);

// The count line, then for each entry its file line (when the path changes)
// and its result line. Returns false when a write fails.
bool write_log_body(std::FILE* out, const std::vector<wxg::ResultEntry>& results);

}  // namespace program
