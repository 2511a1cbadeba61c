// Scans one file for the search pattern: streams it through one reused buffer,
// decodes it strictly, and appends one result entry per matching line. No toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/result_list.h"
#include "platform/charset.h"
#include "core/read_buffer.h"
#include "scanning/decode.h"
#include "scanning/matcher.h"

namespace program {

// The ways a scan matches a file's lines, chosen once per scan.
enum class Road {
    // A plain literal looked for in the text as read, punctuation and CR LF
    // pairs still in it: only the lines it finds are rewritten for matching
    // and storing. A piece with a lone CR is decoded and goes the next way.
    literal_as_read,
    // A pattern that cannot match a line feed, searched across a buffer of
    // decoded lines, each hit mapped back to its line: one call into the
    // matcher per match rather than per line.
    whole_buffer,
    // Any other pattern: each decoded line matched on its own.
    line_by_line,
};

struct ScanOptions {
    bool ignore_case = false;
    bool ignore_punctuation = true;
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
    std::size_t read_bytes = 256 * 1024;  // how much is read at a time
    MatchLimits limits{};
    // For tests: this road, and this way of searching a buffer, where the
    // pattern allows them; by default the fastest that do.
    std::optional<Road> road{};
    std::optional<BufferSearch> buffer_search{};
};

// The options a scan of this machine uses: its default encoding.
ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one);

// One scan: the pattern compiled once, and one read buffer for every file.
class Scanner {
public:
    // `punctuation` holds the bytes deleted from each line when the option is on.
    Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation);

    // Appends the file's entries to `results`; they stay only once the whole
    // file has decoded. A failure says why: a file whose matching
    // failed (on some lines, or past the runaway bound) keeps the entries it
    // found, and a file that does not decode keeps none.
    [[nodiscard]] Expected<void> scan(const std::string& path, ResultList& results);

    Road road() const { return road_; }
    // How the buffer searches of this scan look for the pattern (or, on the
    // literal's road with punctuation deleted, for the literal spaced out).
    BufferSearch buffer_search() const { return finder().buffer_search(); }

private:
    // The scan of one file, made fresh for each (see scan_file.cpp).
    friend class FileScan;

    // Whether the literal's road can take `pattern`; sets up raw_finder_ and
    // can_match_ for it.
    bool literal_as_read_possible(std::string_view pattern);
    // The matcher that searches buffers on this scan's road.
    const Matcher& finder() const { return road_ == Road::literal_as_read && raw_finder_ ? *raw_finder_ : matcher_; }
    // A line as the matcher must see it: CR LF closed up, punctuation deleted.
    std::string_view rewritten(std::string_view line);
    // The failure of a file that does not decode.
    Failure not_text() const;

    ScanOptions options_;
    Matcher matcher_;
    // A plain literal with punctuation deleted: the raw text is searched for
    // it with punctuation allowed between its bytes, so only the lines found
    // are rewritten. No finder and `can_match_` false: the literal holds a
    // deleted byte and matches nothing.
    std::optional<Matcher> raw_finder_;
    bool can_match_ = true;
    Road road_ = Road::line_by_line;
    DropTable drop_;
    std::optional<platform::Utf8Converter> converter_;  // only for a default encoding other than UTF-8
    ReadBuffer raw_, text_, clean_, line_;              // reused by every file of the scan
};

}  // namespace program
