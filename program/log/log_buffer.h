// The log's bytes gathered in one buffer that goes out to its file a
// megabyte at a time, keeping the first failed write. No toolkit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "core/failure.h"

namespace program {

// Lines are joined straight into the buffer: a growing string, or a write,
// per line would cost more than the writing itself. After a failed write
// every later one is skipped.
class LogBuffer {
public:
    explicit LogBuffer(std::FILE* out);

    // Adds `bytes`; a run of bytes longer than the buffer goes out on its own.
    void put(std::string_view bytes);
    // Writes out what the buffer holds.
    void flush();
    // Why the first failed write failed, or null.
    const Failure* failure() const { return failed_ ? &*failed_ : nullptr; }

private:
    static constexpr std::size_t size = 1 << 20;
    void write(const char* bytes, std::size_t n);

    std::FILE* out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::optional<Failure> failed_;
};

}  // namespace program
