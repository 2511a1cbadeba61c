// The scan of one file, a few hundred kilobytes of whole lines at a time, on
// the road chosen for the pattern once per scan (see Road): a literal in the
// text as read, other patterns across a buffer of decoded lines, or line by line.
#include "scanning/scan_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/encoding.h"
#include "platform/files.h"
#include "scanning/byte_finders.h"

namespace program {
namespace {

using Clock = std::chrono::steady_clock;

const std::string time_out = "the search took too long on this file";

constexpr std::size_t search_window = 32 * 1024;  // the runaway bound is looked at between windows

// The numbers of the lines of a piece, asked for in the order of the text:
// each counted from the last place asked for, or from a mark of the check
// nearer to it.
class LineNumbers {
public:
    // `first` is the number of the line that starts at data[0].
    LineNumbers(const char* data, std::int64_t first, std::span<const LineFeedMark> marks)
        : data_(data), first_(first), marks_(marks)
    {
    }

    // The number of the line that starts at `pos` (no less than the last asked for).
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

private:
    const char* data_;
    std::int64_t first_;
    std::span<const LineFeedMark> marks_;  // those after every place asked for so far
    LineFeedMark known_;                   // the last place counted to
};

}  // namespace

ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one)
{
    ScanOptions options;
    options.ignore_case = ignore_case;
    options.ignore_punctuation = ignore_punctuation;
    options.one = one;
    options.encoding = platform::default_encoding();
    return options;
}

Scanner::Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation)
    : options_(std::move(options)),
      drop_(drop_table(punctuation)),
      plan_(plan_search(pattern,
                        {.ignore_case = options_.ignore_case,
                         .ignore_punctuation = options_.ignore_punctuation,
                         .limits = options_.limits,
                         .road = options_.road,
                         .buffer_search = options_.buffer_search},
                        drop_)),
      matcher_(Matcher::make(pattern, options_.ignore_case, options_.limits, plan_.buffer_search))
{
    if (options_.encoding != "UTF-8") converter_.emplace(options_.encoding);
    if (plan_.spaced_literal) {
        if (auto raw = Matcher::make(*plan_.spaced_literal, options_.ignore_case, options_.limits, plan_.buffer_search,
                                     LineMatchKind::candidate))
            raw_finder_.emplace(std::move(*raw));
    }
}

// The scan of one file, made fresh for each: what the scan knows of the
// file, the file itself, and where its entries go. Its steps: open, then read
// a piece, cut it at the last whole line and take those lines, until the end;
// then finish. Entries go straight into the result list and are taken back
// out, when it is destroyed, unless the whole file decoded.
class FileScan {
public:
    FileScan(Scanner& scanner, const std::string& path, ResultList& results)
        : scan_(scanner), options_(scanner.options_), path_(path), results_(results), first_entry_(results.size())
    {
    }
    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;
    ~FileScan()
    {
        if (!keep_) results_.truncate(first_entry_);
    }

    [[nodiscard]] Expected<void> run()
    {
        if (auto opened = open(); !opened) return opened;
        for (bool end = false; !end;) {
            auto read = read_piece();
            if (!read) return read.error();
            end = *read == 0;
            const auto whole = whole_lines(end);
            if (!whole) return whole.error();
            if (*whole == 0) continue;  // one line longer than a read: read on
            if (auto taken = take_lines(*whole); !taken) return taken;
            forget(*whole);
        }
        return finish();
    }

private:
    // What is stored of a line found.
    enum class Storing {
        as_matched,  // the line as it stands
        rewritten,   // the line normalised first (CR LF closed up, punctuation deleted)
    };

    [[nodiscard]] Expected<void> open()
    {
        if (!utf8() && !scan_.converter_->ok()) return Failure{"unknown text encoding " + options_.encoding};
        if (auto opened = file_.open(path_); !opened) return opened;
        if (scan_.converter_) scan_.converter_->reset();
        matching_ = !scan_.plan_.matches_nothing;
        scan_.text_.clear();
        return {};
    }

    // Reads the next piece into the text not yet taken, converting it to
    // UTF-8 when the default encoding is another; the bytes read (0 at the end).
    [[nodiscard]] Expected<std::size_t> read_piece()
    {
        ReadBuffer& text = scan_.text_;
        const std::size_t read_size = options_.read_bytes;
        // Bytes before this are known to hold no line end (but a final CR).
        unsearched_ = text.size() > 0 ? text.size() - 1 : 0;
        if (utf8()) {
            text.reserve(text.size() + read_size, options_.max_line_bytes + read_size);
            const auto n = file_.read(text.data() + text.size(), read_size);
            if (n) text.set_size(text.size() + *n);
            return n;
        }
        ReadBuffer& raw = scan_.raw_;
        raw.set_size(raw_kept_);
        raw.reserve(raw_kept_ + read_size);
        // Room for what the piece converts to, so the converter never grows the text itself.
        text.reserve(text.size() + 2 * (raw_kept_ + read_size) + 16, options_.max_line_bytes + 4 * read_size);
        const auto n = file_.read(raw.data() + raw_kept_, read_size);
        if (!n) return n;
        const auto used = scan_.converter_->convert(raw.data(), raw_kept_ + *n, text);
        if (!used || (*n == 0 && *used < raw_kept_)) return scan_.not_text();
        raw_kept_ = raw_kept_ + *n - *used;
        std::memmove(raw.data(), raw.data() + *used, raw_kept_);
        return n;
    }

    // How many bytes of the text are whole lines, so that a CR LF or a
    // character is never split: all of it at the end of the file; else up to
    // the last line end (a CR at the very end may still be followed by its LF).
    [[nodiscard]] Expected<std::size_t> whole_lines(bool end)
    {
        ReadBuffer& text = scan_.text_;
        if (end) return text.size();
        const char* data = text.data();
        for (std::size_t i = text.size(); i > unsearched_; --i) {
            const char c = data[i - 1];
            if (c == '\n' || (c == '\r' && i < text.size())) return i;
        }
        if (text.size() > options_.max_line_bytes) return Failure{"a line too long to hold in memory"};
        return std::size_t{0};
    }

    // Drops the first n bytes of the text, which have been taken.
    void forget(std::size_t n) { scan_.text_.drop_front(n); }

    [[nodiscard]] Expected<void> finish()
    {
        if (!any_line_) {  // an empty file never fails
            keep_ = true;
            return {};
        }
        if (!scan_.matcher_) return Failure{"the pattern is not valid: " + scan_.matcher_.error().reason};
        keep_ = true;
        if (match_failure_) return *match_failure_;
        return {};
    }

    // Decodes and matches the first n bytes of the text (whole lines); fails
    // when they do not decode.
    [[nodiscard]] Expected<void> take_lines(std::size_t n)
    {
        const char* data = scan_.text_.data();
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
        if (scan_.plan_.road == Road::literal_as_read) {
            const Matcher* finder = scan_.raw_finder_ ? &*scan_.raw_finder_
                                    : scan_.matcher_  ? &*scan_.matcher_
                                                      : nullptr;
            const auto checked = check_text(data, n, crs_seen_, best_kernel(), watch(finder));
            if (!checked) return scan_.not_text();
            crs_seen_ = checked->carriage_returns;
            if (!checked->lone_carriage_return) {
                as_read = true;
                if (options_.ignore_punctuation || checked->carriage_returns) storing = Storing::rewritten;
                decoded = as_they_stand(data, n, *checked);
            }
        }
        const bool dropping = options_.ignore_punctuation && !as_read;
        if (!as_read) {
            const Matcher* finder =
                scan_.matcher_ && scan_.plan_.road != Road::line_by_line ? &*scan_.matcher_ : nullptr;
            auto normalised =
                normalise_text(data, n, dropping ? &scan_.drop_ : nullptr, scan_.clean_, best_kernel(), watch(finder));
            if (!normalised) return scan_.not_text();
            decoded = *normalised;
        }
        if (n == 0) return {};
        any_line_ = true;
        const std::string_view text = decoded->text;
        // A last line without a line end that held only punctuation is still a
        // line: empty once its punctuation is gone, but there to be matched.
        const char last = data[n - 1];
        const bool empty_last_line = dropping && last != '\n' && last != '\r' && (text.empty() || text.back() == '\n');
        const std::int64_t first_number = number_;
        number_ += decoded->line_feeds;  // these are whole lines: the next piece starts after them
        if (!matching_ || !scan_.matcher_) return {};
        call_started_ = Clock::now();
        const LineNumbers numbers(text.data(), first_number, decoded->line_marks.all());
        auto matched = match_lines(text.data(), text.size(), numbers, as_read, storing,
                                   {decoded->watched_from, std::min(decoded->watched_to, text.size())});
        if (matched && empty_last_line && matching_) {
            const auto found = scan_.matcher_->search_line("", 0);
            if (!found)
                note_failure(found.error());
            else if (*found)
                add(number_, {});
        }
        matching_time_ += Clock::now() - call_started_;
        matched_bytes_ += text.size();
        if (!matched) {  // the runaway bound: no more matching, but the rest of the file is still decoded
            match_failure_ = matched.error();
            matching_ = false;
        }
        return {};
    }

    // Matches the lines data[0, n); `numbers` gives their numbers.
    // `as_read`: the lines still hold punctuation and CR LF pairs, and with
    // punctuation deleted the plan's spaced literal finds candidates there.
    // Every hit of the buffer search lies in `watched` (from > to: none).
    // Fails only when the runaway bound stops the file.
    [[nodiscard]] Expected<void> match_lines(const char* data, std::size_t n, LineNumbers numbers, bool as_read,
                                             Storing storing, Span watched)
    {
        Matcher& finder = as_read && scan_.raw_finder_ ? *scan_.raw_finder_ : *scan_.matcher_;
        if (scan_.plan_.road == Road::line_by_line) return match_each_line(data, 0, n, numbers.at(0), storing);
        if (watched.start >= watched.end) return {};

        finder.new_buffer();
        // The buffer is searched in windows of whole lines, so that the runaway
        // bound is looked at between calls into the regex engine. Line numbers
        // are counted only up to the lines that match.
        const char* lf = last_line_feed(data, watched.start);
        std::size_t pos = lf ? static_cast<std::size_t>(lf - data) + 1 : 0;  // always the start of a line
        const std::size_t stop = line_end(data, n, watched.end - 1);         // the end of the last line searched
        std::size_t window_end = 0;
        while (pos < stop) {
            if (pos >= window_end) {
                if (pos > 0 && runaway(pos)) return Failure{time_out};
                if (!matching_) return {};
                window_end = pos + search_window >= stop ? stop : line_end(data, stop, pos + search_window);
            }
            const auto found = finder.search_buffer(data, window_end, pos);
            if (!found) {
                // Some line of the window is too much for the regex engine: the
                // window's lines are matched one by one, so that only that line
                // is lost.
                if (auto each = match_each_line(data, pos, window_end, numbers.at(pos), storing); !each) return each;
                pos = window_end;
                finder.new_buffer();
                continue;
            }
            if (!found->has_value() || (*found)->span.start >= window_end) {
                pos = window_end;
                continue;
            }
            const auto [span, kind] = **found;
            const auto [start, end] = span;
            const char* lf = start > pos ? last_line_feed(data + pos, start - pos) : nullptr;
            const std::size_t from = lf ? static_cast<std::size_t>(lf - data) + 1 : pos;
            const std::size_t to = line_end(data, n, start);
            std::string_view line(data + from, to - from);
            // A confirmed match inside the line is a match of the line; the rest are checked on it.
            bool hit = kind == LineMatchKind::confirmed && end <= to;
            if (storing == Storing::rewritten) line = scan_.rewritten(line);
            if (!hit) {
                const auto again = scan_.matcher_->search_line(line.data(), line.size());
                if (!again) note_failure(again.error());
                hit = again && *again;
            }
            if (hit) {
                add(numbers.at(from), line);
                numbers.line_ends_at(to);
                if (!matching_) return {};
            }
            pos = to;
        }
        return {};
    }

    // Matches the lines of data[from, to) one at a time; `number` is the
    // first one's. Fails only when the runaway bound stops the file.
    [[nodiscard]] Expected<void> match_each_line(const char* data, std::size_t from, std::size_t to,
                                                 std::int64_t number, Storing storing)
    {
        // Reading the clock costs about as much as matching a short line.
        constexpr unsigned lines_between_clock_checks = 16;
        unsigned lines = 0;
        for (std::size_t pos = from; pos < to && matching_; ++number) {
            const std::size_t end = line_end(data, to, pos);
            std::string_view line(data + pos, end - pos);
            if (storing == Storing::rewritten) line = scan_.rewritten(line);
            const auto found = scan_.matcher_->search_line(line.data(), line.size());
            if (!found)
                note_failure(found.error());
            else if (*found)
                add(number, line);
            pos = end;
            if (++lines % lines_between_clock_checks == 0 && runaway(pos)) return Failure{time_out};
        }
        return {};
    }

    // Whether matching, `done` bytes into the current call, has fallen behind
    // the runaway bound.
    bool runaway(std::size_t done) const
    {
        const auto spent = matching_time_ + (Clock::now() - call_started_);
        const double earned_seconds = static_cast<double>(matched_bytes_ + done) / static_cast<double>(options_.pace);
        return spent > options_.budget +
                           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(earned_seconds));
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

    bool utf8() const { return options_.encoding == "UTF-8"; }

    Scanner& scan_;  // the pattern, the options and the buffers of the whole scan
    const ScanOptions& options_;
    const std::string& path_;
    ResultList& results_;
    const std::size_t first_entry_;  // this file's first entry, if it has any
    bool keep_ = false;              // the file decoded whole: its entries stay
    platform::InputFile file_;
    std::size_t raw_kept_ = 0;    // undecoded bytes of an incomplete character
    std::size_t unsearched_ = 0;  // the text's first bytes, known to hold no line end
    std::int64_t number_ = 1;     // the number of the next line taken
    bool any_line_ = false;
    bool matching_ = true;  // false once `one` is satisfied or the runaway bound is reached
    std::optional<Failure> match_failure_;
    Clock::duration matching_time_{};  // spent matching before this call into match_lines
    std::uint64_t matched_bytes_ = 0;  // bytes matched before this call
    bool crs_seen_ = false;            // the last piece had CRs: the next one likely has too
    Clock::time_point call_started_;   // when this call into match_lines began
};

Expected<void> Scanner::scan(const std::string& path, ResultList& results)
{
    return FileScan(*this, path, results).run();
}

std::string_view Scanner::rewritten(std::string_view line)
{
    // The line was decoded already: this cannot fail.
    return normalise_text(line.data(), line.size(), options_.ignore_punctuation ? &drop_ : nullptr, line_)->text;
}

Failure Scanner::not_text() const
{
    return Failure{"the file is not text in " + options_.encoding};
}

}  // namespace program
