// Line geometry over bytes: where a line ends, the last line feed before a
// place, the line around a place, and how many line feeds a stretch holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scanning/bytes/kernel.h"
#include "scanning/bytes/span.h"

namespace program {

// Where the line that holds data[from] ends: just after its LF, or n.
std::size_t line_end(const char* data, std::size_t n, std::size_t from);

// The last LF in p[0, n), or null.
const char* last_line_feed(const char* p, std::size_t n);

// The line of data[0, n) that holds data[at]: from just after the last LF
// before it, looking back no further than `from` (a line start), to just
// after its own LF, or n.
Span line_around(const char* data, std::size_t from, std::size_t n, std::size_t at);

// The number of LF bytes in p[0, n).
std::int64_t count_line_feeds(const char* p, std::size_t n, Kernel kernel = best_kernel());

}  // namespace program
