// A scan prepared once for all its files: the options, the bytes deleted
// from lines (decided once), and the plan with its matchers.
#pragma once

#include <optional>
#include <string_view>

#include "scanning/bytes/drop_set.h"
#include "scanning/scan_options.h"
#include "scanning/search_plan.h"

namespace program {

struct PreparedScan {
    // `punctuation` holds the bytes deleted from each line when the options ignore it.
    PreparedScan(std::string_view pattern, ScanOptions scan_options, std::string_view punctuation);

    // The bytes deleted from each line before matching: null when none are.
    const DropSet* dropped() const { return drop ? &*drop : nullptr; }

    ScanOptions options;
    std::optional<DropSet> drop;  // the punctuation, where it is ignored
    PlannedSearch search;
};

}  // namespace program
