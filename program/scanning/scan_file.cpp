// The scan of one file. Buffer-safe patterns are searched across the whole
// decoded text and each hit is mapped back to its line; other patterns line by line.
#include "scanning/scan_file.h"

#include <algorithm>
#include <cstring>

#include "platform/encoding.h"

namespace program {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t count_line_feeds(const char* p, std::size_t n)
{
    std::int64_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += p[i] == '\n';
    return count;
}

std::size_t line_end(const char* data, std::size_t n, std::size_t from)
{
    const void* lf = std::memchr(data + from, '\n', n - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : n;
}

const std::string time_out = "the search took too long on this file";
constexpr std::size_t search_window = 256 * 1024;

}  // namespace

ScanOptions system_scan_options(bool ignore_case, bool ignore_punctuation, bool one)
{
    ScanOptions options;
    options.ignore_case = ignore_case;
    options.ignore_punctuation = ignore_punctuation;
    options.one = one;
    options.encoding = platform::default_encoding();
    if (const auto memory = platform::physical_memory(); memory > 0)
        options.max_file_bytes = static_cast<std::size_t>(memory / 4);
    return options;
}

Scanner::Scanner(std::string_view pattern, ScanOptions options, std::string_view punctuation)
    : options_(std::move(options)),
      matcher_(pattern, options_.ignore_case, options_.limits),
      drop_(drop_table(punctuation))
{
}

std::optional<std::string> Scanner::scan(const std::string& path, std::vector<wxg::ResultEntry>& results)
{
    if (auto failure = platform::read_whole_file(path, raw_, options_.max_file_bytes)) return failure;
    platform::ReadBuffer* text = &raw_;
    if (options_.encoding != "UTF-8") {
        if (auto failure = convert_to_utf8(raw_.data(), raw_.size(), options_.encoding, converted_))
            return failure;
        text = &converted_;
    }
    const auto length =
        normalise_text(text->data(), text->size(), options_.ignore_punctuation ? &drop_ : nullptr);
    if (!length) return std::string("the file is not text in ") + options_.encoding;
    if (*length == 0) return std::nullopt;  // no lines, nothing to match
    if (!matcher_.ok()) return "the pattern is not valid: " + matcher_.error();
    return match_lines(path, text->data(), *length, results);
}

std::optional<std::string> Scanner::match_lines(const std::string& path, const char* data, std::size_t n,
                                                std::vector<wxg::ResultEntry>& results)
{
    const auto deadline = Clock::now() + options_.budget;
    auto add = [&](std::int64_t number, std::size_t from, std::size_t to) {
        results.push_back({path, number, std::string(data + from, to - from)});
    };
    std::size_t pos = 0;       // always the start of a line
    std::int64_t number = 1;   // the number of the line at pos
    unsigned rounds = 0;

    if (matcher_.buffer_safe()) {
        // The buffer is searched in windows of whole lines, so that the
        // budget is looked at between calls into the regex engine.
        std::size_t window_end = 0;
        while (pos < n) {
            if (pos >= window_end) {
                if (++rounds > 1 && Clock::now() > deadline) return time_out;
                window_end = pos + search_window >= n ? n : line_end(data, n, pos + search_window);
            }
            std::size_t start = 0, end = 0;
            const MatchResult found = matcher_.search_buffer(data, window_end, pos, start, end);
            if (found == MatchResult::failed) return matcher_.failure();
            if (found == MatchResult::no_match || start >= window_end) {
                number += count_line_feeds(data + pos, window_end - pos);
                pos = window_end;
                continue;
            }
            const void* lf = start > pos ? ::memrchr(data + pos, '\n', start - pos) : nullptr;
            const std::size_t from = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : pos;
            number += count_line_feeds(data + pos, from - pos);
            const std::size_t to = line_end(data, n, start);
            bool hit = end <= to;  // a match inside the line is a match of the line
            if (!hit) {
                const MatchResult again = matcher_.search_line(data + from, to - from);
                if (again == MatchResult::failed) return matcher_.failure();
                hit = again == MatchResult::match;
            }
            if (hit) {
                add(number, from, to);
                if (options_.one) break;
            }
            pos = to;
            ++number;
        }
        return std::nullopt;
    }

    while (pos < n) {
        const std::size_t to = line_end(data, n, pos);
        const MatchResult found = matcher_.search_line(data + pos, to - pos);
        if (found == MatchResult::failed) return matcher_.failure();
        if (found == MatchResult::match) {
            add(number, pos, to);
            if (options_.one) break;
        }
        pos = to;
        ++number;
        if ((++rounds & 15) == 0 && Clock::now() > deadline) return time_out;
    }
    return std::nullopt;
}

}  // namespace program
