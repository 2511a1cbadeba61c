// Text in another character set than UTF-8, converted to UTF-8 a read at a
// time, strictly: iconv on POSIX, the code page services on Windows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/read_buffer.h"

namespace program::platform {

// Converts a stream of text in another character set to UTF-8, strictly,
// a read at a time: iconv on POSIX, the code page services on Windows
// (where the name is "CP" and the code page's number).
class Utf8Converter {
public:
    // A converter from `from`; fails for a character set the system does not know.
    [[nodiscard]] static Expected<Utf8Converter> make(const std::string& from);
    Utf8Converter(Utf8Converter&& other) noexcept;
    Utf8Converter& operator=(Utf8Converter&&) = delete;
    ~Utf8Converter();

    void reset();  // before each new file

    // Appends the UTF-8 form of data[0, n) to `out` and returns how many bytes
    // were used: an incomplete character at the end is left for the next
    // read. Fails when the bytes are not text in that character set.
    [[nodiscard]] Expected<std::size_t> convert(const char* data, std::size_t n, ReadBuffer& out);

private:
#ifdef _WIN32
    explicit Utf8Converter(unsigned code_page) : code_page_(code_page) {}
    unsigned code_page_;  // from "CP<number>"
#else
    explicit Utf8Converter(void* cd) : cd_(cd) {}
    void* cd_;  // iconv_t; (iconv_t)-1 once moved from
#endif
};

}  // namespace program::platform
