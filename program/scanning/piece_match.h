// Matching a file's pieces of decoded lines: the plan's buffer search a
// stretch at a time, each hit taken to its line, or each line on its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "core/read_buffer.h"
#include "scanning/bytes/decode.h"
#include "scanning/file_entries.h"
#include "scanning/line_numbers.h"
#include "scanning/match_clock.h"
#include "scanning/prepared_scan.h"
#include "scanning/scan_slice.h"

namespace program {

// The form of a piece's lines.
enum class PieceForm {
    // As read: punctuation and CR LF pairs still in them (the literal's
    // road, where no lone CR ends a line).
    as_read,
    // Normalised: CR LF pairs closed up, punctuation deleted if asked.
    normalised,
};

// What is stored of a line found.
enum class Storing {
    as_matched,  // the line as it stands
    normalised,  // the line normalised first (CR LF closed up, punctuation deleted)
};

// Whole lines of a file, decoded, as the matcher sees them.
struct Piece {
    std::size_t bytes = 0;  // of the text read
    Decoded decoded;
    PieceForm form = PieceForm::normalised;
    Storing storing = Storing::as_matched;
    // A last line without a line end that held only punctuation: still a
    // line, empty once its punctuation is gone, but there to be matched.
    bool empty_last_line = false;
};

// How far matching a piece got.
enum class MatchProgress {
    done,    // to its end, or the file needs no more matching
    paused,  // the slice ended first: go on from there in the next
};

// The matching of one file, piece after piece, with its own place in the
// piece and its own line numbers. Where a slice ends changes nothing found.
// Matching ends for the rest of the file at its first entry when a file
// keeps one result, and at the runaway bound; the file's later pieces are
// still read and checked, so that a file that does not decode still fails.
class PieceMatch {
public:
    PieceMatch(PreparedScan& prepared, ReadBuffer& line, MatchClock& clock, ScanSlice& slice, FileEntries& entries);

    // The bytes that every hit of the buffer search in a piece of `form`
    // holds one of, where its way knows them: lines without either need no
    // searching, so decoding notes where they stand.
    std::optional<WatchedBytes> watched_bytes(PieceForm form) const;

    // The next piece, right after the last one.
    void start(const Piece& piece);
    // The piece being matched, if any.
    const std::optional<Piece>& piece() const { return piece_; }
    // Matches the piece from where matching stopped; once done, the piece is gone.
    MatchProgress resume();

    // Why matching failed: a line the regex engine gave up on (the first), or the runaway bound.
    const std::optional<Failure>& failure() const { return failure_; }

private:
    // A step of matching: to `done`, `paused`, or `ended` (no more matching in the file).
    enum class Step { done, paused, ended };
    // Whether matching, once a stretch ends, goes on between lines or may pause.
    enum class BetweenLines { go_on, may_pause };

    Matcher& matcher() { return *prepared_.search.matcher; }
    // The matcher whose buffer search finds the hits in a piece of this form:
    // in the bytes as read the spaced literal's where there is one, else the
    // pattern's; none line by line. Only while the file is matched, so never
    // for a rejected pattern.
    Matcher* hit_matcher(PieceForm form) const;

    Expected<Step> by_stretches();
    // At the end of a stretch: the bound and the slice are looked at, then
    // the next stretch marked out. False: the slice is over.
    Expected<bool> next_stretch();
    // The line that holds `hit`, stored where it matches: done, paused (a
    // watched check given up for the end of the slice) or ended.
    Step take_hit(const Hit& hit);
    // The piece's lines up to `to`, one at a time.
    Expected<Step> by_lines(std::size_t to, BetweenLines between);
    // The line at [from, to) matches, as `line`; false once matching ends.
    bool keep_line(std::size_t from, std::size_t to, std::string_view line)
    {
        const bool go_on = entries_.add(numbers_.at(from), line);
        numbers_.line_ends_at(to);
        return go_on;
    }
    // A piece's last line that is empty once its punctuation is gone.
    Step match_empty_last_line();
    // A line as the matcher must see it: CR LF closed up, punctuation deleted.
    std::string_view normalised(std::string_view line);
    // A line the regex engine gave up on: the file will count an error, and
    // its other lines are still matched.
    void note_failure(const Failure& failure);

    PreparedScan& prepared_;
    ReadBuffer& line_;  // a line normalised
    MatchClock& clock_;
    ScanSlice& slice_;
    FileEntries& entries_;
    std::optional<Piece> piece_;
    // Where matching stands in the piece: the hits looked for lie in [pos,
    // stop) (pos always a line's start), the current stretch ends at stretch_end.
    struct Cursor {
        std::size_t pos = 0, stop = 0, stretch_end = 0;
    } cursor_;
    LineNumbers numbers_;
    std::optional<Failure> failure_;
    bool matching_ = true;
};

}  // namespace program
