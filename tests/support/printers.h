// How the tests' values print when a comparison fails: byte strings quoted
// with C escapes, result entries as {"path", number, "line"}.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "core/result_list.h"
#include "scanning/bytes/utf8_check.h"

namespace program::testing_support {

// A kernel's name, for a failure message.
inline const char* kernel_name(Kernel kernel)
{
    switch (kernel) {
    case Kernel::bytewise: return "bytewise";
    case Kernel::sse2: return "SSE2";
    case Kernel::avx2: return "AVX2";
    case Kernel::avx512: return "AVX-512";
    }
    return "?";
}

// `bytes` in double quotes, with \n, \r, \t, \", \\ and \xNN for every other
// byte that is not printable ASCII.
inline std::string quoted(std::string_view bytes)
{
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out.push_back(ch);
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
    }
    return out + "\"";
}

}  // namespace program::testing_support

namespace program {

inline void PrintTo(const ResultView& e, std::ostream* os)
{
    using program::testing_support::quoted;
    *os << "{" << quoted(e.path) << ", " << e.number << ", " << quoted(e.line) << "}";
}

inline void PrintTo(const ResultEntry& e, std::ostream* os)
{
    PrintTo(ResultView{e.path, e.number, e.line}, os);
}

}  // namespace program
