// The log's buffer: filled with memcpy, written with the platform's write.
#include "log/log_buffer.h"

#include <cstring>

#include "platform/files.h"

namespace program {

LogBuffer::LogBuffer(std::FILE* out) : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(size)) {}

void LogBuffer::write(const char* bytes, std::size_t n)
{
    if (failed_) return;
    if (const auto written = platform::write_bytes(out_, bytes, n); !written) failed_ = written.error();
}

void LogBuffer::flush()
{
    write(buffer_.get(), used_);
    used_ = 0;
}

void LogBuffer::put(std::string_view bytes)
{
    if (used_ + bytes.size() > size) {
        flush();
        if (bytes.size() > size) {
            write(bytes.data(), bytes.size());
            return;
        }
    }
    if (bytes.empty()) return;  // an empty view may have no bytes to copy from at all
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

}  // namespace program
