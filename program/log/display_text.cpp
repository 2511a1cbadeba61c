// Strict UTF-8 decoding for display, one sequence at a time.
#include "log/display_text.h"

#include <cstdint>
#include <cstring>

#include "core/utf8.h"

namespace program {

namespace {

// Whether eight bytes are all ASCII and none of them NUL.
bool plain_ascii(std::uint64_t v)
{
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    return ((v | ((v - ones) & ~v)) & highs) == 0;
}

// Writes the character of the valid sequence p[0, len) (two bytes or more)
// at `out`, as a surrogate pair where wchar_t has 16 bits; returns the code
// units written.
std::size_t put_character(const unsigned char* p, std::size_t len, wchar_t* out)
{
    char32_t code = p[0] & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) code = (code << 6) | (p[k] & 0x3F);
    if constexpr (sizeof(wchar_t) == 2) {
        if (code > 0xFFFF) {
            code -= 0x10000;
            out[0] = static_cast<wchar_t>(0xD800 + (code >> 10));
            out[1] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            return 2;
        }
    }
    out[0] = static_cast<wchar_t>(code);
    return 1;
}

}  // namespace

std::wstring display_text(std::string_view utf8)
{
    // No sequence shows as more code units than it has bytes: the text is
    // written in place and cut to its length at the end.
    std::wstring text(utf8.size(), L'\0');
    std::size_t out = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        // Runs of plain ASCII, most of any text, eight bytes at a time.
        std::uint64_t eight;
        while (i + 8 <= utf8.size() && (std::memcpy(&eight, p + i, 8), plain_ascii(eight))) {
            for (std::size_t k = 0; k < 8; ++k) text[out + k] = static_cast<wchar_t>(p[i + k]);
            i += 8;
            out += 8;
        }
        if (i >= utf8.size()) break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c != 0) text[out++] = static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        const std::size_t len = utf8_sequence_length(p + i, utf8.size() - i);
        if (len == 0) {
            text[out++] = L'\uFFFD';
            ++i;
            continue;
        }
        out += put_character(p + i, len, &text[out]);
        i += len;
    }
    text.resize(out);
    return text;
}

}  // namespace program
