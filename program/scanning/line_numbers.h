// The numbers of a file's lines as its pieces are matched: the one counter of
// line numbers in the scan, counting only up to the lines that are asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "scanning/bytes/lines.h"
#include "scanning/bytes/utf8_check.h"

namespace program {

// Numbers lines piece by piece. Within a piece they are asked for in the order
// of the text, and each is counted from the last place asked for, or from a
// mark of the check nearer to it.
class LineNumbers {
public:
    // The next piece of whole lines, right after the last one: `data` as the
    // matcher sees it, with `line_feeds` LF bytes and the check's marks in it.
    void next_piece(const char* data, std::int64_t line_feeds, std::span<const LineFeedMark> marks)
    {
        first_ = after_;
        after_ += line_feeds;
        data_ = data;
        marks_ = marks;
        known_ = {};
    }

    // The number of the line that starts at `pos` of the piece (no less than
    // the last asked for).
    std::int64_t at(std::size_t pos)
    {
        if (pos == known_.at) return first_ + known_.line_feeds;  // the line after the last one found, often
        while (!marks_.empty() && marks_.front().at <= pos) {
            if (marks_.front().at > known_.at) known_ = marks_.front();
            marks_ = marks_.subspan(1);
        }
        known_.line_feeds += count_line_feeds(data_ + known_.at, pos - known_.at);
        known_.at = pos;
        return first_ + known_.line_feeds;
    }

    // The line last asked for ends at `end`: the next line's number is known
    // from there without counting.
    void line_ends_at(std::size_t end)
    {
        if (end > known_.at && data_[end - 1] == '\n') known_ = {end, known_.line_feeds + 1};
    }

    // The number of the line after the piece's last line end.
    std::int64_t after_piece() const { return after_; }

private:
    const char* data_ = nullptr;
    std::int64_t first_ = 1;               // the number of the piece's first line
    std::int64_t after_ = 1;               // the number of the line after the piece
    std::span<const LineFeedMark> marks_;  // those after every place asked for so far
    LineFeedMark known_{};                 // the last place counted to
};

}  // namespace program
