// The UTF-8 check: whole blocks of text through the chosen kernel's loop,
// every other byte or character one at a time.
#include "scanning/bytes/utf8_check.h"

#include <algorithm>

#include "core/utf8.h"
#include "scanning/bytes/kernel_loops.h"

namespace program {

Expected<CheckedBytes> validate_and_count(const unsigned char* p, std::size_t n, CrCheck check, Kernel kernel,
                                          std::optional<WatchedBytes> watch)
{
    CheckedBytes checked;
    // Watched bytes past ASCII are looked for in each character that is.
    const bool watch_characters = watch && (watch->a >= 0x80 || watch->b >= 0x80);
    const KernelLoops* loops = kernel_loops(kernel);
    std::size_t i = 0;
    // After a round the block loop refused (one that is not all ASCII, or the
    // end), bytewise up to its end or past its first character beyond ASCII:
    // asking again at every byte would cost a call and a round's loads each.
    std::size_t bytewise_until = 0;
    while (i < n) {
        if (loops && i >= bytewise_until) {
            const std::size_t before = i;
            i = loops->text_blocks(p, n, i, checked, check, watch);
            if (checked.not_utf8) return Failure{"not UTF-8"};
            if (i != before) continue;
            bytewise_until = i + loops->text_round_bytes;
        }
        if (p[i] < 0x80) {
            if (watch && (p[i] == watch->a || p[i] == watch->b)) checked.watched(i, i + 1);
            checked.line_feeds += p[i] == '\n';
            if (p[i] == '\r') {
                // A CR ends a line on its own unless an LF follows it.
                checked.carriage_returns = true;
                checked.lone_carriage_return |= i + 1 >= n || p[i + 1] != '\n';
            }
            ++i;
            continue;
        }
        const std::size_t len = utf8_sequence_length(p + i, n - i);
        if (len == 0) return Failure{"not UTF-8"};
        if (watch_characters &&
            std::any_of(p + i, p + i + len, [&](unsigned char c) { return c == watch->a || c == watch->b; }))
            checked.watched(i, i + len);
        i += len;
        bytewise_until = 0;
    }
    if (!watch) {
        checked.watched_from = 0;
        checked.watched_to = n;
    }
    return checked;
}

}  // namespace program
