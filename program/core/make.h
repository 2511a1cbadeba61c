// make: joins texts, byte strings and integers into one UTF-8 byte string.
// It builds paths, result labels and the log's head and count; the log's
// result lines are joined straight into its buffer. Stateless; no toolkit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace program {

struct Text {  // a Unicode text, encoded as UTF-8 when joined
    std::wstring_view value;
};
struct Bytes {  // a byte string, joined unchanged
    std::string_view value;
};
using Part = std::variant<Text, Bytes, std::int64_t>;

// Throws std::invalid_argument for a text that has no UTF-8 form
// (an unpaired surrogate, a code point past U+10FFFF).
std::string make(std::initializer_list<Part> o);

// The same join, appended to `out` (for callers that reuse one buffer).
void append_make(std::string& out, std::initializer_list<Part> o);

// Appends the UTF-8 form of a text; the same rules as make.
void append_utf8(std::string& out, std::wstring_view text);

}  // namespace program
