// The search log as a file: its name in the documents folder, and the whole
// log written to a path with one answer for every step, closing included.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/result_list.h"

namespace program {

// The log's file name in the documents folder.
inline constexpr std::string_view log_file_name = "Tilvo file Search log.txt";

// Writes the log of `results`, run at `local_time`, to `path`, replacing
// any file there: created, its head, its entries, closed. A failure says
// which step failed and why.
[[nodiscard]] Expected<void> write_log_file(const std::string& path, const ResultList& results,
                                            const std::tm& local_time);

}  // namespace program
