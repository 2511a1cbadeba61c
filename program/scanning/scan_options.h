// A scan's options: the road and the way a test may ask for, the bounds on
// matching, and what the scan of every file reads. Below every engine.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "scanning/file_calls.h"
#include "scanning/match_clock.h"
#include "scanning/matching/match_options.h"

namespace program {

// The roads by which a scan matches a file's lines.
enum class Road {
    // A plain literal looked for in the bytes as read, punctuation and CR LF
    // pairs still in it: only the lines it finds are normalised for matching
    // and storing. A piece with a lone CR is decoded and takes the next road.
    literal_as_read,
    // A pattern that cannot match a line feed, searched across a buffer of
    // decoded lines, each hit mapped back to its line: one call into the
    // matcher per match rather than per line.
    whole_buffer,
    // Any other pattern: each decoded line matched on its own.
    line_by_line,
};

// What the plan depends on besides the pattern.
struct PlanOptions {
    bool ignore_case = false;
    MatchLimits limits{};
    // For tests: this road, and this way of searching a buffer for hits (the
    // spaced literal's way where there is one), where the pattern allows
    // them; by default the fastest that do.
    std::optional<Road> road{};
    std::optional<BufferSearch> buffer_search{};
};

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

}  // namespace program
