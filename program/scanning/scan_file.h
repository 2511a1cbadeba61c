// Scans one file for the search pattern: streams it through one reused buffer,
// decodes it strictly, and appends one result entry per matching line. No toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/read_buffer.h"
#include "core/result_list.h"
#include "scanning/decode.h"
#include "scanning/line_reader.h"
#include "scanning/match_clock.h"
#include "scanning/matcher.h"
#include "scanning/search_plan.h"

namespace program {

struct ScanOptions {
    PlanOptions matching;            // how lines match, which decides the plan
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
};

// The options of a scan on this machine: those given, and the system's default
// text encoding.
ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one);

// What the scan of every file reads: the options, the bytes deleted with
// punctuation, and the plan with the matchers it compiled.
struct ScanSetup {
    ScanOptions options;
    DropSet drop;  // the bytes deleted from each line when punctuation is ignored
    PlannedSearch search;
};

class FileScan;

// One scan: the pattern compiled once, and one set of buffers for every file.
// A file is scanned whole, or in slices of time with the scan of the file
// kept between them.
class Scanner {
public:
    // `punctuation` holds the bytes deleted from each line when the option is on.
    Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation);
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;
    ~Scanner();

    // Appends the file's entries to `results`; they stay only once the whole
    // file has decoded. A failure says why: a file whose matching
    // failed (on some lines, or past the runaway bound) keeps the entries it
    // found, and a file that does not decode keeps none.
    [[nodiscard]] Expected<void> scan(const std::string& path, ResultList& results);

    // The same in slices: `begin` a file (ending any file begun before, whose
    // entries go), then `resume` it until it answers as `scan` does. Each
    // call works for about `slice` by the scan's clock, and at least one read
    // or one search; the answer is the same wherever the slices end.
    void begin(const std::string& path, ResultList& results);
    [[nodiscard]] std::optional<Expected<void>> resume(std::chrono::steady_clock::duration slice);
    // A file begun and not yet done.
    bool in_file() const { return file_ != nullptr; }

    // How this scan searches its files.
    const SearchPlan& plan() const { return setup_.search.plan; }

private:
    ScanSetup setup_;
    LineReader reader_;
    ReadBuffer clean_, line_;  // a piece rewritten; a line rewritten
    std::unique_ptr<FileScan> file_;
};

}  // namespace program
