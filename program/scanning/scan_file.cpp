// The scan of one file, a few hundred kilobytes of whole lines at a time, on
// the road chosen for the pattern once per scan (see Road): a literal in the
// text as read, other patterns across a piece of decoded lines, or line by line.
#include "scanning/scan_file.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/encoding.h"
#include "scanning/byte_finders.h"
#include "scanning/line_numbers.h"

namespace program {
namespace {

using Clock = std::chrono::steady_clock;

// A piece is searched a stretch at a time: about this many bytes of whole
// lines more in each call, so that the runaway bound and the end of a slice
// are looked at between calls into the regex engine.
constexpr std::size_t stretch_bytes = 32 * 1024;

ScanSetup make_setup(std::string_view pattern, ScanOptions options, std::string_view punctuation)
{
    DropSet drop(punctuation);
    PlannedSearch search = plan_search(pattern, options.matching, drop);
    return ScanSetup{std::move(options), drop, std::move(search)};
}

}  // namespace

ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one)
{
    ScanOptions options;
    options.matching.ignore_case = ignore_case;
    options.matching.ignore_punctuation = ignore_punctuation;
    options.one = one;
    options.encoding = platform::default_encoding();
    return options;
}

// While it stands, the matcher's watched searches ask `give_up` inside
// their calls (Matcher::give_up_when).
class WatchedSearches {
public:
    WatchedSearches(Matcher& matcher, std::function<bool()> give_up) : matcher_(matcher)
    {
        matcher_.give_up_when(std::move(give_up));
    }
    WatchedSearches(const WatchedSearches&) = delete;
    WatchedSearches& operator=(const WatchedSearches&) = delete;
    ~WatchedSearches() { matcher_.give_up_when({}); }

private:
    Matcher& matcher_;
};

// The scan of one file: read whole lines, decode them into a piece, match
// the piece; again until the end of the file; then finish. Matching a piece
// may stop between two stretches, or two lines, when the slice is over,
// and go on from there in the next slice, so that where a slice ends changes
// nothing found. Entries go straight into the result list and are taken back
// out, when the scan is destroyed, unless the whole file decoded.
class FileScan {
public:
    FileScan(ScanSetup& setup, LineReader& reader, ReadBuffer& clean, ReadBuffer& line, std::string path,
             ResultList& results)
        : setup_(setup),
          options_(setup.options),
          reader_(reader),
          clean_(clean),
          line_(line),
          path_(std::move(path)),
          results_(results),
          first_entry_(results.size()),
          clock_(options_.clock, options_.budget, options_.pace)
    {
    }
    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;
    ~FileScan()
    {
        reader_.close();
        if (!keep_) results_.truncate(first_entry_);
    }

    // Works on the file until it is done, or until `slice_end` by the scan's
    // clock once something has been read or searched; the answer once done.
    [[nodiscard]] std::optional<Expected<void>> resume(Clock::time_point slice_end)
    {
        slice_end_ = slice_end;
        worked_ = false;
        if (!opened_) {
            opened_ = true;
            if (auto opened = reader_.open(path_); !opened) return opened;
            matching_ = !setup_.search.plan.matches_nothing;
        }
        for (;;) {
            if (piece_) {
                if (match_piece() == Progress::paused) return std::nullopt;
                reader_.take(piece_->bytes);
                piece_.reset();
            }
            if (ended_) return finish();
            if (slice_over(clock_.now())) return std::nullopt;
            const auto lines = reader_.read();
            worked_ = true;
            if (!lines) return Expected<void>(lines.error());
            ended_ = lines->end;
            if (lines->whole == 0) continue;  // one line longer than a read: read on
            if (auto decoded = decode_piece(lines->whole); !decoded) return decoded;
        }
    }

private:
    // What is stored of a line found.
    enum class Storing {
        as_matched,  // the line as it stands
        rewritten,   // the line normalised first (CR LF closed up, punctuation deleted)
    };

    enum class Progress { done, paused };

    // The form of a piece's lines.
    enum class PieceForm {
        // As read: punctuation and CR LF pairs still in them (the literal's
        // road, where no lone CR ends a line).
        as_read,
        // Normalised: CR LF pairs closed up, punctuation deleted if asked.
        normalised,
    };

    // The matcher whose buffer search finds the hits in a piece of this form:
    // in the text as read the spaced literal's where there is one, else the
    // pattern's; none line by line or for a rejected pattern.
    Matcher* hit_finder(PieceForm form)
    {
        if (setup_.search.plan.road == Road::line_by_line || !setup_.search.matcher) return nullptr;
        if (form == PieceForm::as_read && setup_.search.spaced_finder) return &*setup_.search.spaced_finder;
        return &*setup_.search.matcher;
    }

    // Whole lines decoded, and how far matching has got in them.
    struct Piece {
        std::size_t bytes = 0;  // of the text read
        Decoded decoded;        // the lines as the matcher sees them
        PieceForm form = PieceForm::normalised;
        Storing storing = Storing::as_matched;
        // A last line without a line end that held only punctuation: still a
        // line, empty once its punctuation is gone, but there to be matched.
        bool empty_last_line = false;
        Span watched;  // every hit of the buffer search lies here (start >= end: none)
        bool begun = false;
        std::size_t pos = 0;          // the start of the next line to match
        std::size_t stop = 0;         // the end of the last line to search
        std::size_t stretch_end = 0;  // the end of the stretch being searched
    };

    // Decodes the first n bytes of the text (whole lines) into the piece to
    // match; fails when they do not decode.
    [[nodiscard]] Expected<void> decode_piece(std::size_t n)
    {
        const char* data = reader_.text();
        // A literal is searched for in the text as it stands, punctuation and
        // CR LF pairs still in it, and only the lines it finds are rewritten;
        // not where a lone CR ends a line that no LF ends.
        std::optional<Decoded> decoded;
        bool as_read = false;
        Storing storing = Storing::as_matched;
        // The bytes that every hit of the buffer search holds one of are
        // looked for while the text is checked, so that the search can
        // leave out the lines before the first and after the last.
        auto watch = [&](const Matcher* finder) { return matching_ && finder ? finder->hit_bytes() : std::nullopt; };
        if (setup_.search.plan.road == Road::literal_as_read) {
            const auto checked = check_text(data, n, crs_seen_, best_kernel(), watch(hit_finder(PieceForm::as_read)));
            if (!checked) return reader_.not_text();
            crs_seen_ = checked->carriage_returns;
            if (!checked->lone_carriage_return) {
                as_read = true;
                if (options_.matching.ignore_punctuation || checked->carriage_returns) storing = Storing::rewritten;
                decoded = as_they_stand(data, n, *checked);
            }
        }
        const bool dropping = options_.matching.ignore_punctuation && !as_read;
        if (!as_read) {
            auto normalised = normalise_text(data, n, dropping ? &setup_.drop : nullptr, clean_, best_kernel(),
                                             watch(hit_finder(PieceForm::normalised)));
            if (!normalised) return reader_.not_text();
            decoded = *normalised;
        }
        any_line_ = true;
        const std::string_view text = decoded->text;
        const char last = data[n - 1];
        Piece& piece = piece_.emplace(Piece{
            .bytes = n,
            .decoded = *decoded,
            .form = as_read ? PieceForm::as_read : PieceForm::normalised,
            .storing = storing,
            .empty_last_line = dropping && last != '\n' && last != '\r' && (text.empty() || text.back() == '\n'),
            .watched = {decoded->watched_from, std::min(decoded->watched_to, text.size())},
        });
        numbers_.next_piece(text.data(), piece.decoded.line_feeds, piece.decoded.line_marks.all());
        return {};
    }

    // Matches the piece's lines from where matching stopped; paused when the
    // slice ended first. The runaway bound ends matching for the rest of the
    // file, whose text is still decoded.
    Progress match_piece()
    {
        Piece& piece = *piece_;
        if (!matching_ || !setup_.search.matcher) return Progress::done;
        clock_.matching_from(clock_.now());
        // A watched search gives up inside its call at the bound, or to let
        // the window answer.
        const WatchedSearches watch(*setup_.search.matcher, [this] { return give_up_in_call(); });
        LineNumbers numbers = numbers_;  // a copy of its own keeps the search fast
        auto matched = match_lines(piece, numbers);
        numbers_ = numbers;
        if (matched && *matched == Progress::paused) {
            clock_.matched(clock_.now(), 0);
            return Progress::paused;
        }
        if (matched && piece.empty_last_line && matching_) {
            const auto found = setup_.search.matcher->search_line("", 0);
            if (!found)
                note_failure(found.error());
            else if (*found)
                add(numbers_.after_piece(), {});
        }
        clock_.matched(clock_.now(), piece.decoded.text.size());
        if (!matched) {
            match_failure_ = matched.error();
            matching_ = false;
        }
        return Progress::done;
    }

    // Matches the piece's lines from piece.pos; `numbers` gives their
    // numbers. Fails only when the runaway bound stops the file.
    [[nodiscard]] Expected<Progress> match_lines(Piece& piece, LineNumbers& numbers)
    {
        const char* data = piece.decoded.text.data();
        const std::size_t n = piece.decoded.text.size();
        if (setup_.search.plan.road == Road::line_by_line)
            return match_each_line(data, piece.pos, n, numbers, piece.storing, true);
        if (piece.watched.start >= piece.watched.end) return Progress::done;

        Matcher& finder = *hit_finder(piece.form);
        if (!piece.begun) {
            piece.begun = true;
            finder.new_buffer();
            piece.pos = line_around(data, 0, n, piece.watched.start).start;
            piece.stop = line_end(data, n, piece.watched.end - 1);
        }
        // Line numbers are counted only up to the lines that match.
        std::size_t& pos = piece.pos;  // always the start of a line
        while (pos < piece.stop) {
            if (pos >= piece.stretch_end) {
                if (pos > 0) {
                    const auto now = clock_.now();
                    if (clock_.runaway(now, pos)) return Failure{gave_up_reason};
                    if (!matching_) return Progress::done;
                    if (slice_over(now)) return Progress::paused;
                }
                piece.stretch_end =
                    pos + stretch_bytes >= piece.stop ? piece.stop : line_end(data, piece.stop, pos + stretch_bytes);
            }
            const std::size_t stretch_end = piece.stretch_end;
            const auto found = finder.search_buffer(data, stretch_end, pos);
            worked_ = true;
            if (call_paused(!found)) return Progress::paused;  // the stretch again, next slice
            if (!found) {
                // Some line of the stretch is too much for the regex engine: the
                // stretch's lines are matched one by one, so that only that line
                // is lost.
                auto each = match_each_line(data, pos, stretch_end, numbers, piece.storing, false);
                if (!each || *each == Progress::paused) return each;
                pos = stretch_end;
                finder.new_buffer();
                continue;
            }
            if (!found->has_value() || (*found)->span.start >= stretch_end) {
                pos = stretch_end;
                continue;
            }
            const auto [span, kind] = **found;
            const auto [from, to] = line_around(data, pos, n, span.start);
            std::string_view line(data + from, to - from);
            // A confirmed match inside the line is a match of the line; the rest are checked on it.
            bool hit = kind == LineMatchKind::confirmed && span.end <= to;
            if (piece.storing == Storing::rewritten) line = rewritten(line);
            if (!hit) {
                const auto again = setup_.search.matcher->search_line(line.data(), line.size());
                if (!again) note_failure(again.error());
                hit = again && *again;
            }
            if (hit) {
                add(numbers.at(from), line);
                numbers.line_ends_at(to);
                if (!matching_) return Progress::done;
            }
            pos = to;
        }
        return Progress::done;
    }

    // Matches the lines of data[pos, to) one at a time, moving `pos` on; with
    // `may_pause`, stops between two lines where the slice is over. Fails
    // only when the runaway bound stops the file.
    [[nodiscard]] Expected<Progress> match_each_line(const char* data, std::size_t& pos, std::size_t to,
                                                     LineNumbers& numbers, Storing storing, bool may_pause)
    {
        // Reading the clock costs about as much as matching a short line.
        constexpr unsigned lines_between_clock_checks = 16;
        unsigned lines = 0;
        while (pos < to && matching_) {
            const std::size_t end = line_end(data, to, pos);
            std::string_view line(data + pos, end - pos);
            if (storing == Storing::rewritten) line = rewritten(line);
            const auto found = setup_.search.matcher->search_line(line.data(), line.size());
            if (call_paused(!found)) return Progress::paused;  // this line again
            if (!found) {
                note_failure(found.error());
            } else if (*found) {
                add(numbers.at(pos), line);
                numbers.line_ends_at(end);
            }
            pos = end;
            worked_ = true;
            if (++lines % lines_between_clock_checks == 0) {
                const auto now = clock_.now();
                if (clock_.runaway(now, pos)) return Failure{gave_up_reason};
                if (may_pause && slice_over(now)) return Progress::paused;
            }
        }
        return Progress::done;
    }

    [[nodiscard]] Expected<void> finish()
    {
        reader_.close();
        if (!any_line_) {  // an empty file never fails
            keep_ = true;
            return {};
        }
        if (!setup_.search.matcher) return Failure{"the pattern is not valid: " + setup_.search.matcher.error().reason};
        keep_ = true;
        if (match_failure_) return *match_failure_;
        return {};
    }

    // Whether the slice is over at `now`; never before something was done in it.
    bool slice_over(Clock::time_point now) const { return worked_ && now >= slice_end_; }

    // What a watched search asks inside its call: give up at the runaway
    // bound (the file fails), or a while after the slice's end, so that the
    // window answers (the call is made again in the next slice, and its time
    // counts towards the bound). The while is 64 ms, doubled each time the
    // same call is given up, so that a call that needs longer still ends.
    bool give_up_in_call()
    {
        const auto now = clock_.now();
        if (clock_.runaway(now, 0)) {
            paused_in_call_ = false;
            return true;
        }
        paused_in_call_ = now - call_grace_ >= slice_end_;  // the call itself is the slice's work
        if (paused_in_call_) call_grace_ *= 2;
        return paused_in_call_;
    }

    // After a search that `failed` or not: whether it was a watched call
    // given up for the end of the slice, to be made again in the next one.
    // Once a call has ended, the next starts with the first while again.
    bool call_paused(bool failed)
    {
        if (failed && std::exchange(paused_in_call_, false)) return true;
        call_grace_ = first_call_grace;
        return false;
    }

    // A line as the matcher must see it: CR LF closed up, punctuation deleted.
    std::string_view rewritten(std::string_view line)
    {
        // The line was decoded already: this cannot fail.
        return normalise_text(line.data(), line.size(), options_.matching.ignore_punctuation ? &setup_.drop : nullptr,
                              line_)
            ->text;
    }

    // Appends an entry of this file; with `one`, matching of the file ends.
    void add(std::int64_t number, std::string_view line)
    {
        results_.append(path_, number, line);
        if (options_.one) matching_ = false;
    }

    // A line the regex engine gave up on: the file will count an error, and
    // its other lines are still matched.
    void note_failure(const Failure& failure)
    {
        if (!match_failure_) match_failure_ = failure;
    }

    ScanSetup& setup_;  // the pattern and the options of the whole scan
    const ScanOptions& options_;
    LineReader& reader_;
    ReadBuffer& clean_;  // a piece rewritten
    ReadBuffer& line_;   // a line rewritten
    const std::string path_;
    ResultList& results_;
    const std::size_t first_entry_;  // this file's first entry, if it has any
    MatchClock clock_;
    LineNumbers numbers_;
    std::optional<Piece> piece_;  // decoded and not yet matched to its end
    bool keep_ = false;           // the file decoded whole: its entries stay
    bool opened_ = false;
    bool ended_ = false;     // the last of the file has been read
    bool any_line_ = false;  // the file is not empty
    bool matching_ = true;   // false once `one` is satisfied or the runaway bound is reached
    std::optional<Failure> match_failure_;
    bool crs_seen_ = false;  // the last piece had CRs: the next one likely has too
    Clock::time_point slice_end_{};
    bool worked_ = false;          // something was read or searched in this slice
    bool paused_in_call_ = false;  // a watched search gave up for the end of the slice
    static constexpr std::chrono::milliseconds first_call_grace{64};
    std::chrono::milliseconds call_grace_ = first_call_grace;  // how long past the slice a watched call may run
};

Scanner::Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation)
    : setup_(make_setup(pattern, std::move(options), punctuation)),
      reader_(setup_.options.encoding, setup_.options.read_bytes, setup_.options.max_line_bytes)
{
}

Scanner::~Scanner() = default;

Expected<void> Scanner::scan(const std::string& path, ResultList& results)
{
    begin(path, results);
    auto done = file_->resume(Clock::time_point::max());
    file_.reset();
    return std::move(*done);
}

void Scanner::begin(const std::string& path, ResultList& results)
{
    file_.reset();
    file_ = std::make_unique<FileScan>(setup_, reader_, clean_, line_, path, results);
}

std::optional<Expected<void>> Scanner::resume(Clock::duration slice)
{
    auto done = file_->resume(setup_.options.clock() + slice);
    if (done) file_.reset();
    return done;
}

}  // namespace program
