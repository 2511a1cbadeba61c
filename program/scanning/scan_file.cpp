// The scan of one file, a few hundred kilobytes of whole lines at a time, on
// the road chosen for the pattern once per scan (see Road): a literal in the
// text as read, other patterns across a buffer of decoded lines, or line by line.
#include "scanning/scan_file.h"

#include <algorithm>
#include <cstring>

#include "platform/encoding.h"
#include "platform/files.h"
#include "scanning/pattern_analysis.h"

namespace program {
namespace {

using Clock = std::chrono::steady_clock;

std::size_t line_end(const char* data, std::size_t n, std::size_t from)
{
    const void* lf = std::memchr(data + from, '\n', n - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : n;
}

const std::string time_out = "the search took too long on this file";

// The last LF in p[0, n), or null.
const char* last_line_feed(const char* p, std::size_t n)
{
#ifdef __GLIBC__
    return static_cast<const char*>(::memrchr(p, '\n', n));
#else
    while (n > 0)
        if (p[--n] == '\n') return p + n;
    return nullptr;
#endif
}

// `literal` with any run of the dropped bytes allowed between its bytes.
std::string spaced_literal(std::string_view literal, const DropTable& drop)
{
    auto hex = [](unsigned char c) {
        static constexpr char digits[] = "0123456789abcdef";
        return std::string{'\\', 'x', '{', digits[c >> 4], digits[c & 15], '}'};
    };
    std::string dropped = "[";
    for (int c = 0; c < 256; ++c)
        if (drop[c]) dropped += hex(static_cast<unsigned char>(c));
    dropped += "]*+";
    std::string pattern;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (i > 0) pattern += dropped;
        pattern += hex(static_cast<unsigned char>(literal[i]));
    }
    return pattern;
}

constexpr std::size_t search_window = 32 * 1024;  // the runaway bound is looked at between windows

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
      matcher_(pattern, options_.ignore_case, options_.limits, options_.buffer_search),
      drop_(drop_table(punctuation))
{
    if (options_.encoding != "UTF-8") converter_.emplace(options_.encoding);
    // The fastest road the pattern allows; a test may ask for a slower one.
    const bool as_read = literal_as_read_possible(pattern);
    road_ = as_read ? Road::literal_as_read : matcher_.buffer_safe() ? Road::whole_buffer : Road::line_by_line;
    if (const auto want = options_.road) {
        if (*want == Road::line_by_line || (*want == Road::whole_buffer && matcher_.buffer_safe()) ||
            (*want == Road::literal_as_read && as_read))
            road_ = *want;
    }
}

bool Scanner::literal_as_read_possible(std::string_view pattern)
{
    const auto literal = matcher_.ok() ? literal_of(pattern) : std::nullopt;
    if (!literal) return false;
    if (!options_.ignore_punctuation)
        return !literal->empty() && literal->find_first_of("\r\n") == std::string::npos && matcher_.buffer_safe();
    const bool holds_dropped =
        std::any_of(literal->begin(), literal->end(), [&](char c) { return drop_[static_cast<unsigned char>(c)]; });
    if (holds_dropped) {
        can_match_ = false;
        return true;
    }
    if (literal->empty()) return false;
    raw_finder_.emplace(spaced_literal(*literal, drop_), options_.ignore_case, options_.limits, options_.buffer_search);
    if (!(raw_finder_->ok() && raw_finder_->buffer_safe())) raw_finder_.reset();
    return raw_finder_.has_value();
}

Expected<void> Scanner::scan(const std::string& path, ResultList& results)
{
    const bool utf8 = options_.encoding == "UTF-8";
    if (!utf8 && !converter_->ok()) return Failure{"unknown text encoding " + options_.encoding};
    platform::InputFile file;
    if (auto opened = file.open(path); !opened) return opened.error();
    if (converter_) converter_->reset();
    // Entries go straight into `results` and are taken back out if a later
    // part of the file does not decode.
    file_ = FileState{};
    file_.results = &results;
    file_.matching = can_match_;
    struct Rollback {
        ResultList& results;
        std::size_t first;
        bool keep = false;
        ~Rollback()
        {
            if (!keep) results.truncate(first);
        }
    } rollback{results, results.size()};

    const std::size_t read_size = options_.read_bytes;
    std::size_t raw_kept = 0;  // undecoded bytes of an incomplete character
    text_.set_size(0);         // decoded bytes not yet taken as lines
    for (bool end = false; !end;) {
        // Bytes before this are known to hold no line end (but a final CR).
        const std::size_t unsearched = text_.size() > 0 ? text_.size() - 1 : 0;
        std::size_t got = 0;
        if (utf8) {
            text_.reserve(text_.size() + read_size, options_.max_line_bytes + read_size);
            const auto n = file.read(text_.data() + text_.size(), read_size);
            if (!n) return n.error();
            got = *n;
            text_.set_size(text_.size() + got);
        } else {
            raw_.set_size(raw_kept);
            raw_.reserve(raw_kept + read_size);
            // Room for what the piece converts to, so the converter never grows text_ itself.
            text_.reserve(text_.size() + 2 * (raw_kept + read_size) + 16, options_.max_line_bytes + 4 * read_size);
            const auto n = file.read(raw_.data() + raw_kept, read_size);
            if (!n) return n.error();
            got = *n;
            const auto used = converter_->convert(raw_.data(), raw_kept + got, text_);
            if (!used || (got == 0 && *used < raw_kept)) return not_text();
            raw_kept = raw_kept + got - *used;
            std::memmove(raw_.data(), raw_.data() + *used, raw_kept);
        }
        end = got == 0;
        // Whole lines only, so that a CR LF or a character is never split;
        // a CR at the very end may still be followed by its LF.
        const char* data = text_.data();
        std::size_t take = text_.size();
        if (!end) {
            take = 0;
            for (std::size_t i = text_.size(); i > unsearched; --i) {
                const char c = data[i - 1];
                if (c == '\n' || (c == '\r' && i < text_.size())) {
                    take = i;
                    break;
                }
            }
            if (take == 0) {
                if (text_.size() > options_.max_line_bytes) return Failure{"a line too long to hold in memory"};
                continue;  // one line longer than a read: read on
            }
        }
        if (auto taken = take_lines(path, take); !taken) return taken.error();
        std::memmove(text_.data(), text_.data() + take, text_.size() - take);
        text_.set_size(text_.size() - take);
    }
    if (!file_.any_line) return {};  // an empty file never fails
    if (!matcher_.ok()) return Failure{"the pattern is not valid: " + matcher_.error()};
    rollback.keep = true;
    if (file_.match_failure) return *file_.match_failure;
    return {};
}

Expected<void> Scanner::take_lines(const std::string& path, std::size_t n)
{
    // A literal is searched for in the text as it stands, punctuation and
    // CR LF pairs still in it, and only the lines it finds are rewritten;
    // not where a lone CR ends a line that no LF ends.
    std::optional<Decoded> decoded;
    TextForm form = TextForm::decoded;
    Storing storing = Storing::as_matched;
    if (road_ == Road::literal_as_read) {
        const auto checked = check_text(text_.data(), n, file_.crs_seen);
        if (!checked) return not_text();
        file_.crs_seen = checked->carriage_returns;
        if (!checked->lone_carriage_return) {
            form = TextForm::as_read;
            if (options_.ignore_punctuation || checked->carriage_returns) storing = Storing::rewritten;
            decoded = Decoded{std::string_view(text_.data(), n), checked->line_feeds};
        }
    }
    const bool dropping = options_.ignore_punctuation && form == TextForm::decoded;
    if (form == TextForm::decoded) {
        auto normalised = normalise_text(text_.data(), n, dropping ? &drop_ : nullptr, clean_);
        if (!normalised) return not_text();
        decoded = *normalised;
    }
    if (n == 0) return {};
    file_.any_line = true;
    const std::string_view text = decoded->text;
    // A last line without a line end that held only punctuation is still a
    // line: empty once its punctuation is gone, but there to be matched.
    const char last = text_.data()[n - 1];
    const bool empty_last_line = dropping && last != '\n' && last != '\r' && (text.empty() || text.back() == '\n');
    const std::int64_t first_number = file_.number;
    file_.number += decoded->line_feeds;  // these are whole lines: the next piece starts after them
    if (!file_.matching || !matcher_.ok()) return {};
    file_.call_started = Clock::now();
    auto matched = match_lines(path, text.data(), text.size(), first_number, form, storing);
    if (matched && empty_last_line && file_.matching) {
        const auto found = matcher_.search_line("", 0);
        if (!found)
            note_failure(found.error());
        else if (*found)
            add(path, file_.number, {});
    }
    file_.matching_time += Clock::now() - file_.call_started;
    file_.matched_bytes += text.size();
    if (!matched) {  // the runaway bound: no more matching, but the rest of the file is still decoded
        file_.match_failure = matched.error();
        file_.matching = false;
    }
    return {};
}

bool Scanner::runaway(std::size_t done) const
{
    const auto spent = file_.matching_time + (Clock::now() - file_.call_started);
    const double earned_seconds = static_cast<double>(file_.matched_bytes + done) / static_cast<double>(options_.pace);
    return spent >
           options_.budget + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(earned_seconds));
}

void Scanner::add(const std::string& path, std::int64_t number, std::string_view line)
{
    file_.results->append(path, number, line);
    if (options_.one) file_.matching = false;
}

Expected<void> Scanner::match_lines(const std::string& path, const char* data, std::size_t n, std::int64_t number,
                                    TextForm form, Storing storing)
{
    // With punctuation in the text, the literal's own finder finds candidates.
    const bool candidates = form == TextForm::as_read && options_.ignore_punctuation;
    Matcher& finder = candidates ? *raw_finder_ : matcher_;
    if (road_ == Road::line_by_line) return match_each_line(path, data, 0, n, number, storing);

    finder.new_buffer();
    // The buffer is searched in windows of whole lines, so that the runaway
    // bound is looked at between calls into the regex engine. Line numbers
    // are counted only up to the lines that match.
    std::size_t pos = 0;  // always the start of a line
    std::size_t window_end = 0;
    std::size_t counted = 0;  // `number` is the number of the line that starts here
    while (pos < n) {
        if (pos >= window_end) {
            if (pos > 0 && runaway(pos)) return Failure{time_out};
            if (!file_.matching) return {};
            window_end = pos + search_window >= n ? n : line_end(data, n, pos + search_window);
        }
        const auto found = finder.search_buffer(data, window_end, pos);
        if (!found) {
            // Some line of the window is too much for the regex engine: the
            // window's lines are matched one by one, so that only that line
            // is lost.
            number += count_line_feeds(data + counted, pos - counted);
            if (auto each = match_each_line(path, data, pos, window_end, number, storing); !each) return each;
            number += count_line_feeds(data + pos, window_end - pos);
            pos = counted = window_end;
            finder.new_buffer();
            continue;
        }
        if (!found->has_value() || (*found)->start >= window_end) {
            pos = window_end;
            continue;
        }
        const auto [start, end] = **found;
        const char* lf = start > pos ? last_line_feed(data + pos, start - pos) : nullptr;
        const std::size_t from = lf ? static_cast<std::size_t>(lf - data) + 1 : pos;
        number += count_line_feeds(data + counted, from - counted);
        const std::size_t to = line_end(data, n, start);
        std::string_view line(data + from, to - from);
        bool hit = !candidates && end <= to;  // a match inside the line is a match of the line
        if (storing == Storing::rewritten) line = rewritten(line);
        if (!hit) {
            const auto again = matcher_.search_line(line.data(), line.size());
            if (!again) note_failure(again.error());
            hit = again && *again;
        }
        if (hit) {
            add(path, number, line);
            if (!file_.matching) return {};
        }
        pos = counted = to;
        ++number;
    }
    return {};
}

Expected<void> Scanner::match_each_line(const std::string& path, const char* data, std::size_t from, std::size_t to,
                                        std::int64_t number, Storing storing)
{
    unsigned rounds = 0;
    for (std::size_t pos = from; pos < to && file_.matching; ++number) {
        const std::size_t end = line_end(data, to, pos);
        std::string_view line(data + pos, end - pos);
        if (storing == Storing::rewritten) line = rewritten(line);
        const auto found = matcher_.search_line(line.data(), line.size());
        if (!found)
            note_failure(found.error());
        else if (*found)
            add(path, number, line);
        pos = end;
        if ((++rounds & 15) == 0 && runaway(pos)) return Failure{time_out};
    }
    return {};
}

std::string_view Scanner::rewritten(std::string_view line)
{
    // The line was decoded already: this cannot fail.
    return normalise_text(line.data(), line.size(), options_.ignore_punctuation ? &drop_ : nullptr, line_)->text;
}

void Scanner::note_failure(const Failure& failure)
{
    if (!file_.match_failure) file_.match_failure = failure;
}

Failure Scanner::not_text() const
{
    return Failure{"the file is not text in " + options_.encoding};
}

}  // namespace program
