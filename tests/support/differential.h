// The scan, on every road that can take a pattern, against the plain
// reference search: the first disagreement, and the smallest file that still shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/reference_search.h"

namespace program::testing_support {

struct Disagreement {
    std::string road;  // the road, buffer search and read size that disagreed
    ReferenceOutcome scan, reference;
};

// Writes `bytes` to `path`, searches it for the prepared `pattern` on every
// road choice, and compares each answer with the reference's. A road whose
// work reached one of the scan's bounds, or a file on which the reference
// reached its own, is not compared: the bounds differ (an error either way).
std::optional<Disagreement> first_disagreement(const std::string& pattern, const std::string& bytes,
                                               ReferenceOptions options, const std::string& path);

// `bytes` cut down, a line and then a byte at a time, for as long as some
// road still disagrees with the reference (and a minute at most).
std::string smallest_disagreeing_file(const std::string& pattern, std::string bytes, ReferenceOptions options,
                                      const std::string& path);

// Everything needed to turn a disagreement into a table case.
std::string describe(const std::string& typed, const std::string& pattern, ReferenceOptions options,
                     const std::string& smallest, const Disagreement& d);

}  // namespace program::testing_support
