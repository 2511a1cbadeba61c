// What the results screen's two columns are measured by: the longest file
// name and the longest result label. No toolkit: the screen measures the text.
#pragma once

#include <cstddef>
#include <string>

#include "core/result_list.h"

namespace program {

// The longest file name and the longest result label (by their bytes),
// each cut to `cap` characters and without a final line end.
struct LongestLabels {
    std::string file, result;
};
LongestLabels longest_labels(const ResultList& results, std::size_t cap);

}  // namespace program
