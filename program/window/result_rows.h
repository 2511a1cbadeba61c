// What the results screen shows of each entry (its file row, its result row,
// the file row as heard) and what its columns are measured by. No toolkit.
#pragma once

#include <cstddef>
#include <string>

#include "core/result_list.h"

namespace program {

// The file row of entry i: its file's base name.
std::string file_row(const ResultList& results, std::size_t i);

// The result row of entry i: "Line N: " and its line.
std::string result_row(const ResultList& results, std::size_t i);

// The file row of entry i with the line it stands for, so that a file's rows
// are told apart when heard ("apple.txt, line 3").
std::string spoken_file_row(const ResultList& results, std::size_t i);

// The longest file name and the longest result label (by their bytes),
// each cut to `cap` characters and without a final line end.
struct LongestLabels {
    std::string file, result;
};
LongestLabels longest_labels(const ResultList& results, std::size_t cap);

}  // namespace program
