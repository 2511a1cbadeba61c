// The reusable read buffer's growth: rarely, since fresh memory is costly to
// touch, and keeping what it holds.
#include "core/read_buffer.h"

#include <algorithm>
#include <cstring>

namespace program {

void ReadBuffer::reserve(std::size_t n, std::size_t limit)
{
    if (n <= capacity_) return;
    n = std::max(n, std::min(capacity_ * 2, limit));  // grow rarely: fresh memory is costly to touch
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
}

}  // namespace program
