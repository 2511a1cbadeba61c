// The scan of one file, a few hundred kilobytes of whole lines at a time, on
// the road chosen for the pattern once per scan (see Road): a literal in the
// bytes as read, other patterns across a piece of decoded lines, or line by line.
#include "scanning/scan_file.h"

#include <optional>
#include <utility>

#include "scanning/file_entries.h"
#include "scanning/piece_match.h"
#include "scanning/scan_slice.h"

namespace program {
namespace {
using Clock = std::chrono::steady_clock;
// How long a slice waits for the file system at least, in real time.
constexpr auto least_wait = std::chrono::milliseconds(20);
}  // namespace

// The scan of one file: read whole lines, decode them into a piece, match
// the piece; again until the end of the file; then finish. Matching a piece
// may stop between two stretches, or two lines, when the slice is over, and
// go on from there in the next slice.
class FileScan {
public:
    FileScan(PreparedScan& prepared, LineReader& reader, ReadBuffer& clean, ReadBuffer& line, std::string path,
             ResultList& results)
        : prepared_(prepared),
          reader_(reader),
          clean_(clean),
          entries_(results, std::move(path), prepared.options.one),
          clock_(prepared.options.clock, prepared.options.budget, prepared.options.pace),
          match_(prepared, line, clock_, slice_, entries_)
    {
    }
    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;
    ~FileScan() { reader_.let_go(); }

    // Works on the file until it is done, or until `slice_end` by the scan's
    // clock once something has been read or searched; the answer once done.
    // Waits for the file system no longer than the slice.
    [[nodiscard]] std::optional<Expected<void>> resume(Clock::time_point slice_end)
    {
        slice_.begin(slice_end);
        slice_end_ = slice_end;
        if (stage_ == Stage::unopened) {
            stage_ = Stage::opening;
            reader_.open(entries_.path());
            call_started_.reset();
        }
        if (stage_ == Stage::opening) {
            const auto opened = reader_.opened(until());
            if (!opened) return unanswered();
            if (!*opened) return *opened;
            stage_ = Stage::reading;
        }
        while (stage_ != Stage::closing) {
            if (const auto& piece = match_.piece()) {
                const std::size_t bytes = piece->bytes;
                if (match_.resume() == MatchProgress::paused) return std::nullopt;
                reader_.take(bytes);
            }
            if (stage_ == Stage::last_read) {
                reader_.close();
                call_started_.reset();
                stage_ = Stage::closing;
                break;
            }
            if (slice_end_ != Clock::time_point::max() && slice_.over(clock_.now())) return std::nullopt;
            auto read = read_piece();
            if (!read) return Expected<void>(read.error());
            if (!*read) return unanswered();
        }
        if (!reader_.closed(until())) return unanswered();
        return finish();
    }

private:
    // Where the scan of the file stands.
    enum class Stage {
        unopened,
        opening,
        reading,
        last_read,  // the last of the file has been read: matching it finishes the file
        closing,
    };

    // Until when, on the steady clock, the file system's answer is waited
    // for: the end of the slice or of the bound on an unanswered call,
    // whichever comes first, by the scan's clock; a while at least, in which
    // an ordinary read answers many times over. Reckoned only when the
    // answer has not come at once: the call is then taken to have begun.
    LineReader::Until until()
    {
        return LineReader::Until([this] {
            const auto now = clock_.now();
            if (!call_started_) call_started_ = now;
            const auto left = std::min(slice_end_ - now, *call_started_ + prepared_.options.answer_bound - now);
            return Clock::now() + std::max<Clock::duration>(left, least_wait);
        });
    }

    // A call that has not answered: the file goes on in the next slice, or,
    // once the call has given nothing for the bound, it fails and its thread
    // is left to finish alone.
    [[nodiscard]] std::optional<Expected<void>> unanswered()
    {
        const auto bound = prepared_.options.answer_bound;
        const auto now = clock_.now();
        if (!call_started_) call_started_ = now;
        if (now - *call_started_ < bound) return std::nullopt;
        reader_.give_up();
        return Expected<void>(Failure{"the file gave nothing for " +
                                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(bound).count()) +
                                      " s"});
    }

    // Reads on, and decodes the whole lines read into the next piece to
    // match: false while the read has not answered. Fails when the file
    // cannot be read or they do not decode.
    [[nodiscard]] Expected<bool> read_piece()
    {
        if (!reader_.waiting()) call_started_.reset();  // a read starts
        const auto answered = reader_.read(until());
        if (!answered) return false;
        const auto& lines = *answered;
        slice_.worked();
        if (!lines) return Expected<bool>(lines.error());
        if (lines->end) stage_ = Stage::last_read;
        if (lines->whole == 0) return true;  // one line longer than a read: read on
        const char* data = reader_.pending();
        const std::size_t n = lines->whole;
        // A literal is searched for in the bytes as read, punctuation and
        // CR LF pairs still in it, and only the lines it finds are normalised;
        // not where a lone CR ends a line that no LF ends.
        std::optional<Piece> piece;
        if (prepared_.search.plan.road == Road::literal_as_read) {
            auto as_read = piece_as_read(data, n);
            if (!as_read) return Expected<bool>(as_read.error());
            piece = std::move(*as_read);
        }
        if (!piece) {
            auto normalised = normalised_piece(data, n);
            if (!normalised) return Expected<bool>(normalised.error());
            piece = std::move(*normalised);
        }
        any_line_ = true;
        match_.start(*piece);
        return true;
    }

    // The bytes data[0, n) as they stand, unless a lone CR ends a line in them.
    [[nodiscard]] Expected<std::optional<Piece>> piece_as_read(const char* data, std::size_t n)
    {
        const auto checked = check_bytes(data, n, crs_seen_, best_kernel(), match_.watched_bytes(PieceForm::as_read));
        if (!checked) return reader_.not_text();
        crs_seen_ = checked->carriage_returns;
        if (checked->lone_carriage_return) return std::optional<Piece>();
        const bool normalise = prepared_.dropped() != nullptr || checked->carriage_returns;
        return std::optional<Piece>(Piece{.bytes = n,
                                          .decoded = unchanged_text(data, n, *checked),
                                          .form = PieceForm::as_read,
                                          .storing = normalise ? Storing::normalised : Storing::as_matched});
    }

    // The bytes data[0, n) normalised: CR LF closed up, punctuation deleted where it is ignored.
    [[nodiscard]] Expected<Piece> normalised_piece(const char* data, std::size_t n)
    {
        const DropSet* drop = prepared_.dropped();
        auto normalised =
            normalise_text(data, n, drop, clean_, best_kernel(), match_.watched_bytes(PieceForm::normalised));
        if (!normalised) return reader_.not_text();
        const std::string_view text = normalised->text;
        const char last = data[n - 1];
        return Piece{.bytes = n,
                     .decoded = *normalised,
                     .form = PieceForm::normalised,
                     .empty_last_line = drop && last != '\n' && last != '\r' && (text.empty() || text.back() == '\n')};
    }

    // The file is done: its entries stay once it has decoded whole. A file
    // with lines fails where matching failed or the pattern is not valid.
    [[nodiscard]] Expected<void> finish()
    {
        if (!any_line_) return {};  // an empty file never fails
        if (!prepared_.search.matcher)
            return Failure{"the pattern is not valid: " + prepared_.search.matcher.error().reason};
        entries_.keep();
        if (const auto& failure = match_.failure()) return *failure;
        return {};
    }

    PreparedScan& prepared_;  // the pattern and the options of the whole scan
    LineReader& reader_;
    ReadBuffer& clean_;  // a piece normalised
    FileEntries entries_;
    MatchClock clock_;
    ScanSlice slice_;
    PieceMatch match_;
    Stage stage_ = Stage::unopened;
    Clock::time_point slice_end_{};  // the end of the slice under way
    std::optional<Clock::time_point>
        call_started_;       // when the call under way was first waited for, by the scan's clock
    bool any_line_ = false;  // the file is not empty
    bool crs_seen_ = false;  // the last piece had CRs: the next one likely has too
};

struct Scanner::FileRoom {
    std::optional<FileScan> file;
};

Scanner::Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation)
    : prepared_(pattern, std::move(options), punctuation),
      reader_(prepared_.options.encoding, prepared_.options.read_bytes, prepared_.options.max_line_bytes,
              prepared_.options.files),
      room_(std::make_unique<FileRoom>())
{
}

Scanner::~Scanner() = default;

Expected<void> Scanner::scan(const std::string& path, ResultList& results)
{
    begin(path, results);
    std::optional<Expected<void>> done;
    while (!done) done = file_->resume(Clock::time_point::max());  // until the file is done or its bound passes
    end_file();
    return std::move(*done);
}

void Scanner::begin(const std::string& path, ResultList& results)
{
    end_file();
    file_ = &room_->file.emplace(prepared_, reader_, clean_, line_, path, results);
}

std::optional<Expected<void>> Scanner::resume(Clock::duration slice)
{
    auto done = file_->resume(prepared_.options.clock() + slice);
    if (done) end_file();
    return done;
}

void Scanner::end_file()
{
    room_->file.reset();
    file_ = nullptr;
}

std::optional<std::size_t> Scanner::match_start(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    auto& matcher = prepared_.search.matcher;
    if (!matcher) return std::nullopt;
    const auto found = matcher->find_in_line(line.data(), line.size());
    if (!found || !*found) return std::nullopt;
    return (*found)->start;
}

}  // namespace program
