// tilvo-scanfile: runs the scan on files from the command line and
// prints what the search log would hold, then the search summary.
// Usage: tilvo-scanfile [--ignore-case] [--ignore-punctuation] [--one] [--summary-only] SEARCH FILE...
// --summary-only leaves out the log lines (for timing the scan alone).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/diagnostic.h"
#include "core/punctuation.h"
#include "platform/memory.h"
#include "log/log_format.h"
#include "log/result_text.h"
#include "scanning/scan_file.h"
#include "setup/pattern.h"

namespace {
// How many files ahead the scan is told of, so that the folders they lie in
// are looked at before it comes to them: half as many at a time, so that the
// thread that looks at them is woken once for several folders.
constexpr int files_ahead = 128;
}  // namespace

int main(int argc, char** argv)
{
    bool ignore_case = false, ignore_punctuation = false, one = false, summary_only = false;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--ignore-case")
            ignore_case = true;
        else if (option == "--ignore-punctuation")
            ignore_punctuation = true;
        else if (option == "--one")
            one = true;
        else if (option == "--summary-only")
            summary_only = true;
        else if (option == "--") {
            ++i;
            break;
        } else {
            std::cerr << "tilvo-scanfile: unknown option " << option << '\n';
            return 2;
        }
    }
    if (i >= argc) {
        std::cerr
            << "usage: tilvo-scanfile [--ignore-case] [--ignore-punctuation] [--one] [--summary-only] SEARCH FILE...\n";
        return 2;
    }
    const std::string trimmed = program::trim_spaces(argv[i++]);
    if (trimmed.empty()) {
        std::cerr << "tilvo-scanfile: Search is a required field.\n";
        return 2;
    }
    program::Scanner scanner(
        program::prepare_pattern(trimmed),
        program::with_system_encoding(
            {.matching = {.ignore_case = ignore_case}, .ignore_punctuation = ignore_punctuation, .one = one}),
        program::punctuation_set());
    program::ResultList results(program::ResultList::default_block_bytes, program::platform::large_block);
    long errors = 0;
    const long files = argc - i;
    // The first file is opened before any could be looked at ahead.
    for (int named = i + 1; i < argc; ++i) {
        if (named - i <= files_ahead / 2)
            for (; named < argc && named <= i + files_ahead; ++named) scanner.ahead(argv[named]);
        if (const auto scanned = scanner.scan(argv[i], results); !scanned) {
            ++errors;
            std::cerr << "tilvo-scanfile: " << program::printable(argv[i]) << ": " << scanned.error().reason << '\n';
        }
    }
    static char out_buffer[1 << 16];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    if (!summary_only) {
        if (auto written = program::write_log_body(stdout, results); !written) {
            std::cerr << "tilvo-scanfile: " << written.error().reason << '\n';
            return 1;
        }
    }
    std::printf("%s\n", program::search_summary(files, errors, static_cast<std::int64_t>(results.size())).c_str());
    // Leave without taking the results apart one by one: the system frees
    // the whole process at once, and that is not the scan's work to time.
    std::_Exit(std::fflush(stdout) == 0 ? 0 : 1);
}
