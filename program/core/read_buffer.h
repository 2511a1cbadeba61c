// ReadBuffer: a growable byte buffer reused from file to file, so that memory
// is touched once per scan rather than once per file. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory_block.h"

namespace program {

class ReadBuffer {
public:
    // Where appended bytes start after drop_front: the system copies a read
    // into memory aligned to this faster than into memory that is not.
    static constexpr std::size_t alignment = 64;
    // Past this size a buffer with a source of large blocks takes its memory
    // from there.
    static constexpr std::size_t large_bytes = 1 << 20;

    // `large`: where memory past `large_bytes` comes from; the heap's by default.
    explicit ReadBuffer(BlockSource large = nullptr) : large_(large) {}

    char* data() { return base_ + front_; }
    std::size_t size() const { return size_; }
    void set_size(std::size_t n) { size_ = n; }
    // Room for n bytes from data(), keeping the first size(); grows by
    // doubling, but not past `limit` unless n itself is larger. Past
    // `large_bytes`, a buffer with a source of large blocks and a limit takes
    // one block for all the limit allows: the system touches its pages only
    // as they are written, and the bytes held never move again.
    void reserve(std::size_t n, std::size_t limit = SIZE_MAX);
    // How many bytes there is room for from data().
    std::size_t capacity() const { return capacity_ - front_; }
    // Drops the first n bytes, moving the rest so that the bytes appended
    // after them start on an `alignment` boundary.
    void drop_front(std::size_t n);
    // Empty, with appended bytes starting on an `alignment` boundary.
    void clear()
    {
        front_ = 0;
        size_ = 0;
    }

private:
    BlockSource large_ = nullptr;
    MemoryBlock memory_;
    char* base_ = nullptr;      // memory_ rounded up to `alignment`
    std::size_t capacity_ = 0;  // bytes from base_
    std::size_t front_ = 0;     // data() is this far after base_ (less than `alignment`)
    std::size_t size_ = 0;
};

}  // namespace program
