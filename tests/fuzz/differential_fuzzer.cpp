// libFuzzer entry: the input's first byte picks the options, the bytes up to
// the first LF are what the user typed, the rest is the file. Every road of
// the scan must find what the plain reference search finds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "setup/pattern.h"
#include "support/differential.h"
#include "support/temp_dir.h"

namespace {

using namespace program;

const std::string& case_path()
{
    static const testing_support::TempDir dir;
    static const std::string path = dir / "case.txt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const testing_support::ReferenceOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lf = rest.find('\n');
    if (lf == std::string::npos || lf > 64) return 0;  // a search string is one short line
    const std::string typed = rest.substr(0, lf), bytes = rest.substr(lf + 1);
    const std::string pattern = prepare_pattern(trim_spaces(typed));
    if (!testing_support::first_disagreement(pattern, bytes, options, case_path())) return 0;
    const std::string smallest = testing_support::smallest_disagreeing_file(pattern, bytes, options, case_path());
    const auto d = testing_support::first_disagreement(pattern, smallest, options, case_path());
    std::fprintf(stderr, "%s\n", testing_support::describe(typed, pattern, options, smallest, *d).c_str());
    std::abort();
}
