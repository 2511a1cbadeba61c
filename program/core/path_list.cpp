// PathList storage: 64 KiB blocks (a longer path gets a block of its own).
#include "core/path_list.h"

#include <algorithm>
#include <cstring>

namespace program {
namespace {
constexpr std::size_t block_bytes = 64 * 1024;
}

PathList::PathList(std::initializer_list<std::string_view> paths)
{
    for (const auto path : paths) push_back(path);
}

PathList::PathList(const std::vector<std::string>& paths)
{
    for (const auto& path : paths) push_back(path);
}

PathList::PathList(PathList&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(other.next_), room_(other.room_), index_(std::move(other.index_))
{
    // The views in index_ stay valid because the arrays change owner without moving. Clearing
    // resets next_ and room_ in `other`, which would otherwise still append into a block owned
    // here.
    other.clear();
}

PathList& PathList::operator=(PathList&& other) noexcept
{
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        next_ = other.next_;
        room_ = other.room_;
        index_ = std::move(other.index_);
        other.clear();
    }
    return *this;
}

PathList::PathList(const PathList& other)
{
    // A copied index_ would view the other list's blocks, so each path is stored afresh.
    for (const auto path : other) push_back(path);
}

PathList& PathList::operator=(const PathList& other)
{
    if (this != &other) {
        PathList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void PathList::push_back(std::string_view path)
{
    // The rest of the old block stays unused. With 10 bytes left, a 12-byte path opens a block of
    // 65,536 and leaves 65,524; a 70,000-byte path gets exactly its size and leaves 0.
    if (path.size() > room_) {
        room_ = std::max(block_bytes, path.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(room_));
        next_ = blocks_.back().get();
    }
    // An empty path in a new list opens no block, so next_ is still null here and must not reach
    // memcpy.
    if (!path.empty()) std::memcpy(next_, path.data(), path.size());
    index_.emplace_back(next_, path.size());
    next_ += path.size();
    room_ -= path.size();
}

void PathList::clear()
{
    index_.clear();
    blocks_.clear();
    next_ = nullptr;
    room_ = 0;
}

bool PathList::operator==(const std::vector<std::string>& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace program
