// Runs the scan's roads on one file and checks each against the reference;
// shrinks a failing file so that the case can go into a table test.
#include "support/differential.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/punctuation.h"
#include "support/every_road.h"
#include "support/printers.h"
#include "support/step_clock.h"

namespace program::testing_support {
namespace {

ScanOptions scan_options(ReferenceOptions o)
{
    ScanOptions options;
    options.matching.ignore_case = o.ignore_case;
    options.ignore_punctuation = o.ignore_punctuation;
    options.one = o.one;
    return options;
}

// The scan as the window runs it: a file in slices of time, each ending
// after a random number of looks at a clock that `seed` drives.
ReferenceOutcome scan_search(const std::string& pattern, ScanOptions options, const std::string& path,
                             std::uint64_t seed)
{
    options.clock = random_step_clock(seed, 3);
    Scanner scanner(pattern, options, program::punctuation_set());
    program::ResultList results(1 << 16);
    ReferenceOutcome out;
    scanner.begin(path, results);
    std::optional<Expected<void>> done;
    while (!(done = scanner.resume(std::chrono::microseconds(1)))) {
    }
    const Expected<void>& scanned = *done;
    out.failed = !scanned.has_value();
    // The scan's bounds (a match limit, the JIT stack, the time per file)
    // are not the reference's: where either side reaches one, the two
    // cannot be compared.
    out.bounded = !scanned && (scanned.error().reason.find("limit") != std::string::npos ||
                               scanned.error().reason.find("too long") != std::string::npos);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto e = results[i];
        out.lines.push_back({e.number, std::string(e.line)});
    }
    return out;
}

std::string print(const ReferenceOutcome& o)
{
    std::string text = o.failed ? "an error, " : "no error, ";
    text += std::to_string(o.lines.size()) + " lines:";
    for (const auto& l : o.lines)
        text.append(" ").append(std::to_string(l.number)).append(" ").append(testing_support::quoted(l.line));
    return text;
}

}  // namespace

std::optional<Disagreement> first_disagreement(const std::string& pattern, const std::string& bytes,
                                               ReferenceOptions options, const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const ReferenceOutcome expected = reference_search(pattern, bytes, options);
    if (expected.bounded) return std::nullopt;
    // The slices end at places drawn from the case itself, so that a seed
    // gives the same run again.
    const std::uint64_t seed = std::hash<std::string>()(pattern) ^ (std::hash<std::string>()(bytes) << 1);
    for (const RoadChoice& choice : every_road(pattern, scan_options(options), {3, 7, 64, 256 * 1024})) {
        ReferenceOutcome got = scan_search(pattern, choice.options, path, seed);
        if (!got.bounded && got != expected) return Disagreement{choice.description, std::move(got), expected};
    }
    return std::nullopt;
}

std::string smallest_disagreeing_file(const std::string& pattern, std::string bytes, ReferenceOptions options,
                                      const std::string& path)
{
    // A minute at most: a pattern that makes the engines work hard makes each try slow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    auto disagrees = [&](const std::string& candidate) {
        return std::chrono::steady_clock::now() < deadline &&
               first_disagreement(pattern, candidate, options, path).has_value();
    };
    // Whole lines first (up to and with each LF), then single bytes.
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t lf = bytes.find('\n', from);
            const std::size_t to = lf == std::string::npos ? bytes.size() : lf + 1;
            std::string candidate = bytes.substr(0, from) + bytes.substr(to);
            if (disagrees(candidate)) {
                bytes = std::move(candidate);
                shrunk = true;
            } else {
                from = to;
            }
        }
    }
    for (std::size_t i = 0; i < bytes.size();) {
        std::string candidate = bytes.substr(0, i) + bytes.substr(i + 1);
        if (disagrees(candidate))
            bytes = std::move(candidate);
        else
            ++i;
    }
    return bytes;
}

std::string describe(const std::string& typed, const std::string& pattern, ReferenceOptions options,
                     const std::string& smallest, const Disagreement& d)
{
    std::ostringstream out;
    out << "search string " << testing_support::quoted(typed) << " (pattern " << testing_support::quoted(pattern) << ")"
        << (options.ignore_case ? ", ignoring case" : "") << (options.ignore_punctuation ? ", without punctuation" : "")
        << (options.one ? ", one per file" : "") << "\n  smallest file: " << testing_support::quoted(smallest)
        << "\n  on " << d.road << "\n  scan:      " << print(d.scan) << "\n  reference: " << print(d.reference);
    return out.str();
}

}  // namespace program::testing_support
