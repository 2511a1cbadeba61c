// Matching a file's pieces: the stretch loop over the plan's buffer search,
// the line-by-line road and fallback, and where each match goes.
#include "scanning/piece_match.h"

#include <algorithm>
#include <functional>

#include "scanning/bytes/lines.h"

namespace program {
namespace {

// A piece is searched a stretch at a time: about this many bytes of whole
// lines more in each call, so that the runaway bound and the end of a slice
// are looked at between calls into the regex engine.
constexpr std::size_t stretch_bytes = 32 * 1024;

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

}  // namespace

PieceMatch::PieceMatch(PreparedScan& prepared, ReadBuffer& line, MatchClock& clock, ScanSlice& slice,
                       FileEntries& entries)
    : prepared_(prepared),
      line_(line),
      clock_(clock),
      slice_(slice),
      entries_(entries),
      matching_(prepared.search.matcher && !prepared.search.plan.matches_nothing)
{
}

Matcher* PieceMatch::hit_matcher(PieceForm form) const
{
    PlannedSearch& search = prepared_.search;
    if (search.plan.road == Road::line_by_line) return nullptr;
    if (form == PieceForm::as_read && search.spaced_matcher) return &*search.spaced_matcher;
    return &*search.matcher;
}

std::optional<WatchedBytes> PieceMatch::watched_bytes(PieceForm form) const
{
    const Matcher* hits = matching_ ? hit_matcher(form) : nullptr;
    return hits ? hits->watched_bytes() : std::nullopt;
}

void PieceMatch::start(const Piece& piece)
{
    const Decoded& decoded = piece_.emplace(piece).decoded;
    const char* data = decoded.text.data();
    const std::size_t n = decoded.text.size();
    numbers_.next_piece(data, decoded.line_feeds, decoded.line_marks.all());
    cursor_ = {};
    Matcher* hits = matching_ ? hit_matcher(piece.form) : nullptr;
    if (!hits) {
        cursor_.stop = n;  // line by line: every line
        return;
    }
    // Only the lines from the first to the last that hold a hit's bytes need searching.
    const std::size_t watched_to = std::min(decoded.watched_to, n);
    if (decoded.watched_from >= watched_to) return;
    hits->new_buffer();
    cursor_.pos = line_around(data, 0, n, decoded.watched_from).start;
    cursor_.stop = line_end(data, n, watched_to - 1);
}

MatchProgress PieceMatch::resume()
{
    if (!matching_) {
        piece_.reset();
        return MatchProgress::done;
    }
    clock_.matching_from(clock_.now());
    Expected<Step> step = Step::done;
    {
        // A watched search gives up inside its call at the bound, or to let the window answer.
        const WatchedSearches watch(matcher(), [this] {
            const auto now = clock_.now();
            return slice_.give_up_call(now, clock_.runaway(now, 0));
        });
        step = hit_matcher(piece_->form) ? by_stretches() : by_lines(cursor_.stop, BetweenLines::may_pause);
    }
    if (step && *step == Step::paused) {
        clock_.matched(clock_.now(), 0);
        return MatchProgress::paused;
    }
    if (step && *step == Step::done && piece_->empty_last_line) step = match_empty_last_line();
    clock_.matched(clock_.now(), piece_->decoded.text.size());
    if (!step) failure_ = step.error();
    if (!step || *step == Step::ended) matching_ = false;
    piece_.reset();
    return MatchProgress::done;
}

// Called once a hit, so kept in line.
inline PieceMatch::Step PieceMatch::take_hit(const Hit& hit)
{
    const std::string_view text = piece_->decoded.text;
    const auto [from, to] = line_around(text.data(), cursor_.pos, text.size(), hit.span.start);
    std::string_view line = text.substr(from, to - from);
    // A confirmed match inside the line is a match of the line; the rest are checked on it.
    bool matches = hit.kind == LineMatchKind::confirmed && hit.span.end <= to;
    if (piece_->storing == Storing::normalised) line = normalised(line);
    if (!matches) {
        const auto again = matcher().search_line(line.data(), line.size());
        if (slice_.call_paused(again)) return Step::paused;  // this hit again, next slice
        if (!again) note_failure(again.error());
        matches = again && *again;
    }
    cursor_.pos = to;
    return matches && !keep_line(from, to, line) ? Step::ended : Step::done;
}

Expected<PieceMatch::Step> PieceMatch::by_stretches()
{
    const char* data = piece_->decoded.text.data();
    Matcher& hits = *hit_matcher(piece_->form);
    while (cursor_.pos < cursor_.stop) {
        if (cursor_.pos >= cursor_.stretch_end) {
            const auto go_on = next_stretch();
            if (!go_on) return go_on.error();
            if (!*go_on) return Step::paused;
        }
        const auto found = hits.search_buffer(data, cursor_.stretch_end, cursor_.pos);
        slice_.worked();
        if (slice_.call_paused(found)) return Step::paused;  // the stretch again, next slice
        if (!found) {
            // Some line of the stretch is too much for the regex engine: the
            // stretch's lines are matched one by one, so that only that line is lost.
            const auto each = by_lines(cursor_.stretch_end, BetweenLines::go_on);
            if (!each || *each != Step::done) return each;
            hits.new_buffer();
        } else if (!*found || (*found)->span.start >= cursor_.stretch_end) {
            cursor_.pos = cursor_.stretch_end;
        } else if (const Step taken = take_hit(**found); taken != Step::done) {
            return taken;
        }
    }
    return Step::done;
}

Expected<bool> PieceMatch::next_stretch()
{
    const std::size_t pos = cursor_.pos;
    if (pos > 0) {
        const auto now = clock_.now();
        if (clock_.runaway(now, pos)) return Failure{gave_up_reason};
        if (slice_.over(now)) return false;
    }
    const char* data = piece_->decoded.text.data();
    cursor_.stretch_end =
        pos + stretch_bytes >= cursor_.stop ? cursor_.stop : line_end(data, cursor_.stop, pos + stretch_bytes);
    return true;
}

Expected<PieceMatch::Step> PieceMatch::by_lines(std::size_t to, BetweenLines between)
{
    // Reading the clock costs about as much as matching a short line.
    constexpr unsigned lines_between_clock_checks = 16;
    const char* data = piece_->decoded.text.data();
    for (unsigned lines = 1; cursor_.pos < to; ++lines) {
        const std::size_t from = cursor_.pos, end = line_end(data, to, from);
        std::string_view line(data + from, end - from);
        if (piece_->storing == Storing::normalised) line = normalised(line);
        const auto found = matcher().search_line(line.data(), line.size());
        if (slice_.call_paused(found)) return Step::paused;  // this line again
        if (!found) note_failure(found.error());
        cursor_.pos = end;
        slice_.worked();
        if (found && *found && !keep_line(from, end, line)) return Step::ended;
        if (lines % lines_between_clock_checks == 0) {
            const auto now = clock_.now();
            if (clock_.runaway(now, end)) return Failure{gave_up_reason};
            if (between == BetweenLines::may_pause && slice_.over(now)) return Step::paused;
        }
    }
    return Step::done;
}

PieceMatch::Step PieceMatch::match_empty_last_line()
{
    const auto found = matcher().search_line("", 0);
    if (!found) note_failure(found.error());
    return found && *found && !entries_.add(numbers_.after_piece(), {}) ? Step::ended : Step::done;
}

std::string_view PieceMatch::normalised(std::string_view line)
{
    // The line was decoded already: this cannot fail.
    return normalise_text(line.data(), line.size(), prepared_.dropped(), line_)->text;
}

void PieceMatch::note_failure(const Failure& failure)
{
    if (!failure_) failure_ = failure;
}

}  // namespace program
