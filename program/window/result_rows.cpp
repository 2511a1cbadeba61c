// The rows of the results screen, in the words the log writes, a long line
// cut around its match, and the columns measured by their longest texts.
#include "window/result_rows.h"

#include "log/line_excerpt.h"
#include "log/result_text.h"

namespace program {
namespace {

// A line this long is searched for its match once, not at every drawing:
// below it, a search takes a few microseconds.
constexpr std::size_t kept_from_bytes = 64 * 1024;

}  // namespace

std::string file_row(const ResultList& results, std::size_t i)
{
    return std::string(base_name(results.path(i)));
}

std::string spoken_file_row(const ResultList& results, std::size_t i)
{
    return file_row(results, i) + ", line " + std::to_string(results[i].number);
}

ResultRows::ResultRows(const ResultList& results, MatchStart match_start)
    : results_(&results), match_start_(std::move(match_start))
{
}

std::string ResultRows::operator()(std::size_t i)
{
    const ResultView entry = (*results_)[i];
    if (fits_in_row(entry.line)) return result_label(entry);
    const LinePrefix prefix(entry.number);
    return std::string(prefix.text()) + line_excerpt(entry.line, match_of(i, entry.line));
}

std::size_t ResultRows::match_of(std::size_t i, std::string_view line)
{
    const bool keep = line.size() >= kept_from_bytes;
    if (keep)
        if (const auto kept = kept_.find(i); kept != kept_.end()) return kept->second;
    const std::size_t match = match_start_ ? match_start_(line).value_or(0) : 0;
    if (keep) kept_.emplace(i, match);
    return match;
}

LongestLabels longest_labels(const ResultList& results, ResultRows& rows, std::size_t cap)
{
    std::string_view file;
    for (std::size_t f = 0; f < results.file_count(); ++f)
        if (base_name(results.file_path(f)).size() > file.size()) file = base_name(results.file_path(f));
    auto cut = [cap](std::string label) {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < label.size(); ++i) {
            const bool continuation = (static_cast<unsigned char>(label[i]) & 0xC0) == 0x80;
            if (!continuation && ++characters > cap) {
                label.resize(i);
                break;
            }
        }
        while (!label.empty() && (label.back() == '\n' || label.back() == '\r')) label.pop_back();
        return label;
    };
    return {cut(std::string(file)), results.empty() ? std::string() : cut(rows(results.longest_line()))};
}

}  // namespace program
