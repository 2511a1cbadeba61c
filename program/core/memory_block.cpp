// MemoryBlock's ownership, and the heap as a source of blocks.
#include "core/memory_block.h"

#include <utility>

namespace program {

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      release_(std::exchange(other.release_, nullptr))
{
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other) {
        // `old` takes the present block and releases it at the end of this scope, once the new one
        // is in place. Without the self test, assigning a block to itself would release it.
        MemoryBlock old(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
}

MemoryBlock::~MemoryBlock()
{
    // A moved-from block has null data, so its memory is not released twice; a null release
    // function leaves the memory alone.
    if (data_ && release_) release_(data_, size_);
}

MemoryBlock heap_block(std::size_t bytes)
{
    return MemoryBlock(new char[bytes], bytes, [](char* data, std::size_t) { delete[] data; });
}

}  // namespace program
