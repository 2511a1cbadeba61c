// Large blocks of memory taken straight from the system, for append-only
// stores that may grow to gigabytes; pages are touched only when written.
#pragma once

#include <cstddef>

namespace program::platform {

// One block of at least `bytes`, released when it goes out of scope. On
// Linux it is aligned for huge pages and asks for them, which halves the
// cost of first touching a large store. Throws std::bad_alloc.
class LargeBlock {
public:
    explicit LargeBlock(std::size_t bytes);
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;
    ~LargeBlock();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace program::platform
