// A scan's options, and what the scan of every file reads: the options, the
// bytes deleted from lines (decided once), and the plan with its matchers.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "scanning/bytes/drop_set.h"
#include "scanning/file_calls.h"
#include "scanning/match_clock.h"
#include "scanning/search_plan.h"

namespace program {

struct ScanOptions {
    PlanOptions matching{};          // how lines match, which decides the plan
    bool ignore_punctuation = true;  // punctuation is deleted from each line before matching
    bool one = false;                // at most one result per file
    std::string encoding = "UTF-8";  // the system's default text encoding
    // A longer line fails its file at once: no text has such lines, and a
    // file without line ends (a disk image, a sparse file) must not fill memory.
    std::size_t max_line_bytes = 64 << 20;
    // Runaway matching is bounded by the time spent matching a file (reading
    // and decoding do not count): `budget` to start with, and one second more
    // for every `pace` bytes matched. Ordinary patterns match hundreds of
    // times faster than that pace, so a big file never reaches the bound; a
    // runaway pattern falls behind at once and fails within `budget`.
    std::chrono::milliseconds budget{3000};
    std::size_t pace = 1 << 20;
    // Where the bound and the slices of a file read the time.
    ScanClock clock = &std::chrono::steady_clock::now;
    std::size_t read_bytes = 256 * 1024;  // how much is read at a time
    // A file whose open, read or close gives nothing for this long, by the
    // scan's clock, fails (a share that stopped answering): time without
    // progress, so a slow file that goes on answering is read to its end.
    std::chrono::milliseconds answer_bound{10000};
    FileOpener files = platform_files();  // opens each file: the platform's, or a test's stand-in
};

// `options` with what this machine brings: its default text encoding.
ScanOptions with_system_encoding(ScanOptions options);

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
