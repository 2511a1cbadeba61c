// A scan prepared: the one place that reads whether punctuation is ignored.
#include "scanning/prepared_scan.h"

#include <utility>

namespace program {

PreparedScan::PreparedScan(std::string_view pattern, ScanOptions scan_options, std::string_view punctuation)
    : options(std::move(scan_options)),
      drop(options.ignore_punctuation ? std::optional<DropSet>(DropSet(punctuation)) : std::nullopt),
      search(plan_search(pattern, options.matching, dropped()))
{
}

}  // namespace program
