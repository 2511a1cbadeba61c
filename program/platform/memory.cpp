// Large blocks: anonymous mappings with huge pages on Linux, committed
// virtual memory on Windows. Both hand out zeroed pages on first touch.
#include "platform/memory.h"

#include <cstdint>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace program::platform {

#ifdef _WIN32

LargeBlock::LargeBlock(std::size_t bytes) : size_(bytes)
{
    data_ = static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!data_) throw std::bad_alloc();
}

void LargeBlock::release()
{
    if (data_) VirtualFree(data_, 0, MEM_RELEASE);
}

#else

namespace {
constexpr std::size_t huge_page = 2 << 20;
}

LargeBlock::LargeBlock(std::size_t bytes)
{
    size_ = (bytes + huge_page - 1) / huge_page * huge_page;
    // Map one huge page more than needed and cut the mapping to a huge-page
    // boundary, so that every part of the block can be a huge page.
    const std::size_t mapped = size_ + huge_page;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const auto aligned = (start + huge_page - 1) / huge_page * huge_page;
    if (aligned > start) ::munmap(p, aligned - start);
    if (const std::size_t tail = huge_page - (aligned - start); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size_), tail);
    data_ = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(data_, size_, MADV_HUGEPAGE);  // advice only: without it the block still works
#endif
}

void LargeBlock::release()
{
    if (data_) ::munmap(data_, size_);
}

#endif

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

LargeBlock::~LargeBlock() { release(); }

}  // namespace program::platform
