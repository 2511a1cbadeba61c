// The set of deleted bytes, found once: each byte's table entry, and the
// runs of deleted ASCII bytes for the vector loops.
#include "scanning/bytes/drop_set.h"

namespace program {

DropSet::DropSet(std::string_view bytes)
{
    kept_.fill(1);
    for (const char c : bytes) kept_[static_cast<unsigned char>(c)] = 0;
    for (int c = 0; c < 128;) {
        if (kept_[c]) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < 128 && !kept_[c]) ++c;
        if (range_count_ == max_ranges) {
            vector_ready_ = false;
            break;
        }
        ranges_[range_count_++] = {static_cast<unsigned char>(first), static_cast<unsigned char>(c - 1)};
    }
}

const DropSet& nothing_dropped()
{
    static const DropSet none{""};
    return none;
}

}  // namespace program
