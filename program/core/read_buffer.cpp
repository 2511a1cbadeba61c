// The reusable read buffer's growth: rarely, since fresh memory is costly to
// touch, and keeping what it holds.
#include "core/read_buffer.h"

#include <algorithm>
#include <cstring>

namespace program {

void ReadBuffer::reserve(std::size_t n, std::size_t limit)
{
    if (n <= capacity()) return;
    n = std::max(n, std::min(capacity() * 2, limit));  // grow rarely: fresh memory is costly to touch
    BlockSource source = heap_block;
    if (large_ && n > large_bytes) {
        source = large_;
        if (limit != SIZE_MAX) n = std::max(n, limit);
    }
    const std::size_t bytes = front_ + n;
    MemoryBlock bigger = source(bytes + alignment - 1);
    char* base = bigger.data() + (alignment - reinterpret_cast<std::uintptr_t>(bigger.data()) % alignment) % alignment;
    if (size_ > 0) std::memcpy(base + front_, data(), size_);
    memory_ = std::move(bigger);
    base_ = base;
    capacity_ = bytes;
}

void ReadBuffer::drop_front(std::size_t n)
{
    const std::size_t rest = size_ - n;
    const std::size_t front = (alignment - rest % alignment) % alignment;
    if (front + rest > capacity_) reserve(front + rest);  // the rest moves up: room for it there
    if (rest > 0) std::memmove(base_ + front, data() + n, rest);
    front_ = front;
    size_ = rest;
}

}  // namespace program
