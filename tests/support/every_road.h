// Every way the scan can search one pattern: each road, each way of
// searching a buffer and a few read sizes that the pattern allows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/punctuation.h"
#include "scanning/scan_file.h"
#include "scanning/search_plan.h"

namespace program::testing_support {

inline const char* name(Road road)
{
    switch (road) {
    case Road::literal_as_read: return "the literal as read";
    case Road::whole_buffer: return "the whole buffer";
    case Road::line_by_line: return "line by line";
    }
    return "?";
}

inline const char* name(BufferSearch search)
{
    switch (search) {
    case BufferSearch::regex: return "the regex engine";
    case BufferSearch::linear: return "the linear engine";
    case BufferSearch::literal: return "the literal finder";
    case BufferSearch::alternatives: return "alternatives one by one";
    case BufferSearch::prefix: return "the prefix";
    case BufferSearch::required: return "a required run";
    }
    return "?";
}

struct RoadChoice {
    ScanOptions options;      // `base` with the road, the buffer search and the read size set
    std::string description;  // which they are, for a failure message
};

// The choices that can take `pattern` with `base`'s matching options, as the
// search plan says, each with every read size in `reads` (none: 3 bytes, 7
// bytes and `base`'s own).
inline std::vector<RoadChoice> every_road(const std::string& pattern, const ScanOptions& base,
                                          std::vector<std::size_t> reads = {})
{
    if (reads.empty()) reads = {3, 7, base.read_bytes};
    std::vector<RoadChoice> choices;
    const DropSet drop(program::punctuation_set());
    for (const SearchPlan& plan : every_plan(pattern, base.matching, base.ignore_punctuation ? &drop : nullptr)) {
        ScanOptions o = base;
        o.matching.road = plan.road;
        o.matching.buffer_search = plan.finding_search();
        for (const std::size_t read : reads) {
            o.read_bytes = read;
            choices.push_back({o, std::string(name(plan.road)) + " with " + name(plan.finding_search()) + ", reading " +
                                      std::to_string(read) + " bytes at a time" +
                                      (base.matching.ignore_case ? ", ignoring case" : "") +
                                      (base.ignore_punctuation ? ", without punctuation" : "") +
                                      (base.one ? ", one per file" : "")});
        }
    }
    return choices;
}

}  // namespace program::testing_support
