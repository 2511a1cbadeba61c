// Large blocks as anonymous mappings aligned for huge pages; the system
// hands out zeroed pages on first touch.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/memory.h"

namespace program::platform {
namespace {
constexpr std::size_t huge_page = 2 << 20;
}

MemoryBlock large_block(std::size_t bytes)
{
    const std::size_t size = (bytes + huge_page - 1) / huge_page * huge_page;
    // Map one huge page more than needed and cut the mapping to a huge-page
    // boundary, so that every part of the block can be a huge page.
    const std::size_t mapped = size + huge_page;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const auto aligned = (start + huge_page - 1) / huge_page * huge_page;
    if (aligned > start) ::munmap(p, aligned - start);
    if (const std::size_t tail = huge_page - (aligned - start); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    char* data = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(data, size, MADV_HUGEPAGE);  // advice only: without it the block still works
#endif
    return MemoryBlock(data, size, [](char* d, std::size_t n) { ::munmap(d, n); });
}

}  // namespace program::platform
