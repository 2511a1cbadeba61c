// Strict UTF-8 decoding for display, one sequence at a time.
#include "log/display_text.h"

#include "core/utf8.h"

namespace program {

std::wstring display_text(std::string_view utf8)
{
    std::wstring text;
    text.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c != 0) text.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        const std::size_t len = utf8_sequence_length(p + i, utf8.size() - i);
        if (len == 0) {
            text.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        char32_t code = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < len; ++k) code = (code << 6) | (p[i + k] & 0x3F);
        if constexpr (sizeof(wchar_t) == 2) {
            if (code > 0xFFFF) {
                code -= 0x10000;
                text.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
                text.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
                i += len;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(code));
        i += len;
    }
    return text;
}

}  // namespace program
