// Text in a code page to UTF-8 with the system's code page services, strictly
// (MB_ERR_INVALID_CHARS); a lead byte at the end of a read waits for its trail byte.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/charset.h"

namespace program::platform {

Expected<Utf8Converter> Utf8Converter::make(const std::string& from)
{
    const unsigned long number = from.rfind("CP", 0) == 0 ? std::strtoul(from.c_str() + 2, nullptr, 10) : 0;
    if (number == 0 || number >= 65536 || !IsValidCodePage(static_cast<UINT>(number)))
        return Failure{"unknown text encoding " + from};
    return Utf8Converter(static_cast<unsigned>(number));
}

Utf8Converter::Utf8Converter(Utf8Converter&& other) noexcept = default;

Utf8Converter::~Utf8Converter() = default;

void Utf8Converter::reset() {}

Expected<std::size_t> Utf8Converter::convert(const char* data, std::size_t n, ReadBuffer& out)
{
    // A lead byte at the very end waits for its trail byte in the next read.
    std::size_t use = 0;
    while (use < n) {
        const std::size_t length = IsDBCSLeadByteEx(code_page_, static_cast<BYTE>(data[use])) ? 2 : 1;
        if (use + length > n) break;
        use += length;
    }
    if (use == 0) return 0;
    const int size = static_cast<int>(use);
    const int wide = MultiByteToWideChar(code_page_, MB_ERR_INVALID_CHARS, data, size, nullptr, 0);
    if (wide <= 0) return Failure{"not text in this character set"};
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(code_page_, MB_ERR_INVALID_CHARS, data, size, text.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return Failure{"not text in this character set"};
    out.reserve(out.size() + static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data() + out.size(), bytes, nullptr, nullptr);
    out.set_size(out.size() + static_cast<std::size_t>(bytes));
    return use;
}

}  // namespace program::platform
