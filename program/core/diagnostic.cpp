// The diagnostic line and the printable form of bytes.
#include "core/diagnostic.h"

#include <cstdio>

namespace program {

std::string printable(std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

void diagnostic(std::string_view message)
{
    const std::string line = "Tilvo File Searcher: " + printable(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);  // one write, so lines from two threads never mix
    std::fflush(stderr);
}

}  // namespace program
