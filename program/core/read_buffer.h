// ReadBuffer: a growable byte buffer reused from file to file, so that memory
// is touched once per scan rather than once per file. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace program {

class ReadBuffer {
public:
    char* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    void set_size(std::size_t n) { size_ = n; }
    // Room for n bytes, keeping the first size(); grows by doubling, but
    // not past `limit` unless n itself is larger.
    void reserve(std::size_t n, std::size_t limit = SIZE_MAX);
    std::size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace program
