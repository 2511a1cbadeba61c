// The scan: files searched one after another, each whole or in slices of
// time, their matching lines appended as entries once the file decodes whole.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/read_buffer.h"
#include "core/result_list.h"
#include "scanning/line_reader.h"
#include "scanning/prepared_scan.h"

namespace program {

class FileScan;

// One scan: the pattern compiled once, and one set of buffers for every file.
// A file is scanned whole, or in slices of time with the scan of the file
// kept between them.
class Scanner {
public:
    // `punctuation` holds the bytes deleted from each line when the options ignore it.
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
    // A file that will be begun later, after the ones named before it: where
    // its folder is found ahead on a local disk, it is opened at once rather
    // than on the thread that may wait on the file system.
    void ahead(const std::string& path) { reader_.ahead(path); }

    // Where the first match in a stored line begins (its line end aside),
    // found again as the scan matched it; nullopt where the pattern does not
    // compile or the engine gives up on the line.
    std::optional<std::size_t> match_start(std::string_view line);

    // How this scan searches its files.
    const SearchPlan& plan() const { return prepared_.search.plan; }

private:
    PreparedScan prepared_;
    LineReader reader_;
    ReadBuffer clean_, line_;  // a piece normalised; a line normalised
    // The scan of the file begun, in room kept from file to file: a scan
    // of many small files does not take and give back memory for each.
    struct FileRoom;
    std::unique_ptr<FileRoom> room_;
    FileScan* file_ = nullptr;
    void end_file();
};

}  // namespace program
