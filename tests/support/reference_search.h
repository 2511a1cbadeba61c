// A deliberately plain search of one file's bytes, to check the scan
// against: it shares nothing with the scan but the regex library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace program::testing_support {

struct ReferenceOptions {
    bool ignore_case = false;
    bool ignore_punctuation = false;
    bool one = false;
};

struct ReferenceLine {
    std::int64_t number = 0;
    std::string line;  // as stored: LF-ended but for a last line without an end
    bool operator==(const ReferenceLine&) const = default;
};

struct ReferenceOutcome {
    std::vector<ReferenceLine> lines;
    bool failed = false;   // the file counts one error
    bool bounded = false;  // that error came from a bound on the work (a match limit, the time)
    // What a user sees: the lines and whether the file counts an error.
    bool operator==(const ReferenceOutcome& o) const { return lines == o.lines && failed == o.failed; }
};

// What a search for the prepared `pattern` finds in a UTF-8 file holding
// `bytes`, decided one line at a time: the whole file decoded strictly
// first, CR LF, lone CR and LF each ending a line, punctuation deleted from
// each line when asked, then the regex engine with no JIT, no start-up
// optimisation and ASCII case folding on request.
ReferenceOutcome reference_search(std::string_view pattern, std::string_view bytes, ReferenceOptions options);

}  // namespace program::testing_support
