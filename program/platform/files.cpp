// What the file services share on every system: the reusable read buffer.
#include "platform/files.h"

#include <algorithm>
#include <cstring>

namespace program::platform {

void ReadBuffer::reserve(std::size_t n, std::size_t limit)
{
    if (n <= capacity_) return;
    n = std::max(n, std::min(capacity_ * 2, limit));  // grow rarely: fresh memory is costly to touch
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
}

}  // namespace program::platform
