// Scans one file for the search pattern: reads it whole, decodes it strictly,
// and appends one result entry per matching line. No toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "scanning/decode.h"
#include "scanning/matcher.h"
#include "shell/wxg.h"

namespace program {

struct ScanOptions {
    bool ignore_case = false;
    bool ignore_punctuation = true;
    bool one = false;  // at most one result per file
    std::string encoding = "UTF-8";  // the system's default text encoding
    std::size_t max_file_bytes = SIZE_MAX;  // a larger file fails instead of filling memory
    std::chrono::milliseconds budget{3000};  // matching time one file may take
    MatchLimits limits;
};

// The options a scan of this machine uses: its default encoding, and files
// up to a quarter of its memory.
ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one);

// One scan: the pattern compiled once, and one read buffer for every file.
class Scanner {
public:
    // `punctuation` holds the bytes deleted from each line when the option is on.
    Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation);

    // Appends the file's entries to `results`. On failure returns the reason;
    // entries appended before a matching failure stay, and a file that does
    // not decode appends none.
    std::optional<std::string> scan(const std::string& path, std::vector<wxg::ResultEntry>& results);

private:
    std::optional<std::string> match_lines(const std::string& path, const char* data, std::size_t n,
                                           std::vector<wxg::ResultEntry>& results);

    ScanOptions options_;
    Matcher matcher_;
    DropTable drop_;
    platform::ReadBuffer raw_, converted_;
};

}  // namespace program
