// A block of memory owned together with the function that gives it back,
// whatever its origin: plain heap memory here, the system's large pages in
// the platform layer. Std only.
#pragma once

#include <cstddef>

namespace program {

class MemoryBlock {
public:
    using Release = void (*)(char* data, std::size_t size);

    MemoryBlock() = default;
    MemoryBlock(char* data, std::size_t size, Release release) noexcept : data_(data), size_(size), release_(release) {}
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    ~MemoryBlock();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    Release release_ = nullptr;
};

// Where a store takes its blocks from: one of at least `bytes` (the source
// may round up). Throws std::bad_alloc.
using BlockSource = MemoryBlock (*)(std::size_t bytes);

// A block from the heap (operator new).
MemoryBlock heap_block(std::size_t bytes);

}  // namespace program
