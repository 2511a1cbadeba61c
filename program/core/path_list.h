// PathList: the ordered list of collected paths, kept end to end in large
// blocks so that collecting a hundred thousand paths costs a few allocations.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace program {

class PathList {
public:
    PathList() = default;
    PathList(std::initializer_list<std::string_view> paths);
    explicit PathList(const std::vector<std::string>& paths);
    PathList(PathList&& other) noexcept;
    PathList& operator=(PathList&& other) noexcept;
    PathList(const PathList& other);
    PathList& operator=(const PathList& other);

    void push_back(std::string_view path);
    void clear();

    std::string_view operator[](std::size_t i) const { return index_[i]; }
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    auto begin() const { return index_.begin(); }
    auto end() const { return index_.end(); }

    bool operator==(const PathList& other) const { return index_ == other.index_; }
    bool operator==(const std::vector<std::string>& other) const;

private:
    std::vector<std::unique_ptr<char[]>> blocks_;  // the bytes; views into them never move
    char* next_ = nullptr;                         // the free part of the last block
    std::size_t room_ = 0;                         // its size
    std::deque<std::string_view> index_;           // one view per path, in order
};

}  // namespace program
