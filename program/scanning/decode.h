// Decoding of a file's bytes into the text the matcher sees: strict UTF-8,
// universal line ends turned into LF, punctuation optionally deleted. No I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace program {

using DropTable = std::array<bool, 256>;  // true for each byte to delete

// A table that marks every byte of `bytes`.
DropTable drop_table(std::string_view bytes);

// The length of the strict UTF-8 sequence at p, whose lead byte is 0x80 or
// more (no overlong forms, no surrogates, nothing past U+10FFFF); 0 when the
// bytes there are not one.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t avail);

// The number of LF bytes in p[0, n).
std::int64_t count_line_feeds(const char* p, std::size_t n);

struct Decoded {
    std::string_view text;
    std::int64_t line_feeds = 0;  // the number of LF bytes in text
};

// Checks that data[0, n) is strict UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), turns CR LF and lone CR into one LF, and deletes
// the bytes marked in `drop` (null: none). Returns the text (`data` itself
// when nothing changes, otherwise the start of `scratch`) with its count of
// line feeds. nullopt when the bytes are not UTF-8.
std::optional<Decoded> normalise_text(const char* data, std::size_t n, const DropTable* drop,
                                      platform::ReadBuffer& scratch);

struct CheckedText {
    std::int64_t line_feeds = 0;
    bool carriage_returns = false;      // any CR at all
    bool lone_carriage_return = false;  // a CR not followed by LF (it ends a line of its own)
};

// Checks that data[0, n) is strict UTF-8 and counts its LF bytes, without
// changing anything; notes the CRs, so that text whose CRs all stand in
// CR LF pairs can be searched as it is. `expect_crs` (the text before had
// some) saves a look. nullopt when it is not UTF-8.
std::optional<CheckedText> check_text(const char* data, std::size_t n, bool expect_crs);

// Converts a stream of text in another character set to UTF-8, strictly,
// a piece at a time: iconv on POSIX, the code page services on Windows
// (where the name is "CP" and the code page's number).
class Utf8Converter {
public:
    explicit Utf8Converter(const std::string& from);
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;
    ~Utf8Converter();

    bool ok() const;  // false for a character set the system does not know
    void reset();     // before each new file

    // Appends the UTF-8 form of data[0, n) to `out` and returns how many bytes
    // were used: an incomplete character at the end is left for the next
    // piece. nullopt when the bytes are not text in that character set.
    std::optional<std::size_t> convert(const char* data, std::size_t n, platform::ReadBuffer& out);

private:
#ifdef _WIN32
    unsigned code_page_ = 0;  // from "CP<number>"; 0 when Windows does not know it
#else
    void* cd_;  // iconv_t
#endif
};

}  // namespace program
