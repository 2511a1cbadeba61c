// Large blocks as committed virtual memory; the system hands out zeroed
// pages on first touch.
#include <windows.h>

#include <new>

#include "platform/memory.h"

namespace program::platform {

MemoryBlock large_block(std::size_t bytes)
{
    auto* data = static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!data) throw std::bad_alloc();
    return MemoryBlock(data, bytes, [](char* d, std::size_t) { VirtualFree(d, 0, MEM_RELEASE); });
}

}  // namespace program::platform
