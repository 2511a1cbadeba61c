// Line geometry: memchr and memrchr where the C library has them, the
// kernel's loop for counting line feeds.
#include "scanning/bytes/lines.h"

#include <cstring>

#include "scanning/bytes/kernel_loops.h"

namespace program {

std::size_t line_end(const char* data, std::size_t n, std::size_t from)
{
    // Needs from <= n, or the unsigned n - from wraps; from == n looks at no bytes and yields n.
    const void* lf = std::memchr(data + from, '\n', n - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : n;
}

const char* last_line_feed(const char* p, std::size_t n)
{
#ifdef __GLIBC__
    return static_cast<const char*>(::memrchr(p, '\n', n));
#else
    // Decrementing before the read keeps n from wrapping and makes it the offset of the byte
    // tested.
    while (n > 0)
        if (p[--n] == '\n') return p + n;
    return nullptr;
#endif
}

Span line_around(const char* data, std::size_t from, std::size_t n, std::size_t at)
{
    // The search stops short of `at`, so an LF there ends its own line: in "a\nb\n" with from 0,
    // at 1 gives [0, 2).
    const char* lf = at > from ? last_line_feed(data + from, at - from) : nullptr;
    return {lf ? static_cast<std::size_t>(lf - data) + 1 : from, line_end(data, n, at)};
}

std::int64_t count_line_feeds(const char* p, std::size_t n, Kernel kernel)
{
    std::int64_t count = 0;
    const KernelLoops* loops = kernel_loops(kernel);
    // With 32-byte blocks and n = 70 the kernel counts 64 bytes, leaving 6 to the loop below,
    // which does them all when there is no table.
    std::size_t i = loops ? loops->count_line_feeds(p, n, count) : 0;
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}

}  // namespace program
