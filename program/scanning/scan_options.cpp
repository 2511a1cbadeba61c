// A scan prepared: the one place that reads whether punctuation is
// ignored, and the encoding that this machine brings to the options.
#include "scanning/scan_options.h"

#include <utility>

#include "platform/encoding.h"

namespace program {

ScanOptions with_system_encoding(ScanOptions options)
{
    options.encoding = platform::default_encoding();
    return options;
}

PreparedScan::PreparedScan(std::string_view pattern, ScanOptions scan_options, std::string_view punctuation)
    : options(std::move(scan_options)),
      drop(options.ignore_punctuation ? std::optional<DropSet>(DropSet(punctuation)) : std::nullopt),
      search(plan_search(pattern, options.matching, dropped()))
{
}

}  // namespace program
