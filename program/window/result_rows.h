// What the results screen shows of each entry (its file row, its result row,
// the file row as heard) and what its columns are measured by. No toolkit.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/result_list.h"

namespace program {

// The file row of entry i: its file's base name.
std::string file_row(const ResultList& results, std::size_t i);

// The file row of entry i with the line it stands for, so that a file's rows
// are told apart when heard ("apple.txt, line 3").
std::string spoken_file_row(const ResultList& results, std::size_t i);

// Where a stored line's first match begins, found again as the scan found
// it (Scanner::match_start); nullopt where it cannot be.
using MatchStart = std::function<std::optional<std::size_t>(std::string_view line)>;

// The result rows, each made when the list shows it: "Line N: " and its
// line, or, for a line longer than a row shows, the part around its first
// match (line_excerpt), from the line's start where the match is not found.
// A row is heard as it is shown. The match of a line long enough that
// finding it costs is kept for the next time its row is drawn.
class ResultRows {
public:
    ResultRows(const ResultList& results, MatchStart match_start);
    std::string operator()(std::size_t i);

private:
    std::size_t match_of(std::size_t i, std::string_view line);

    const ResultList* results_;
    MatchStart match_start_;
    std::unordered_map<std::size_t, std::size_t> kept_;  // entry -> where its line's match begins
};

// The longest file name and the result row of the longest line, each cut to
// `cap` characters and without a final line end.
struct LongestLabels {
    std::string file, result;
};
LongestLabels longest_labels(const ResultList& results, ResultRows& rows, std::size_t cap);

}  // namespace program
