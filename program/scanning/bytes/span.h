// Span: where a match lies in a buffer, [start, end). Shared by the regex
// engine's wrapper and the byte finders.
#pragma once

#include <cstddef>

namespace program {

struct Span {
    std::size_t start = 0, end = 0;
    bool operator==(const Span&) const = default;
};

}  // namespace program
