// Joining of path and label parts, with the one quirk of the system: a
// leading part of exactly one backslash is dropped, after empty parts go.
#include "core/make.h"

#include <charconv>
#include <stdexcept>

namespace program {
namespace {

// Rejects a bad code point before its first byte goes out, then spreads the bits over one to four
// bytes, six to each continuation byte. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02
// and 0x80 | 0x2C, which is E2 82 AC.
void append_code_point(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw std::invalid_argument("text holds a character that has no UTF-8 form");
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// An integer part is never empty, so a 0 is still joined as the digit 0.
bool is_empty(const Part& p)
{
    if (const auto* t = std::get_if<Text>(&p)) return t->value.empty();
    if (const auto* b = std::get_if<Bytes>(&p)) return b->value.empty();
    return false;
}

bool is_one_backslash(const Part& p)
{
    if (const auto* t = std::get_if<Text>(&p)) return t->value == L"\\";
    if (const auto* b = std::get_if<Bytes>(&p)) return b->value == "\\";
    return false;
}

}  // namespace

void append_utf8(std::string& out, std::wstring_view text)
{
    // The leading ASCII run is copied without encoding. The cast matters where wchar_t is signed:
    // a negative unit becomes a huge number and ends the run instead of passing as ASCII.
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<std::uint32_t>(text[ascii]) < 0x80) ++ascii;
    const std::size_t at = out.size();
    out.resize(at + ascii);
    for (std::size_t i = 0; i < ascii; ++i) out[at + i] = static_cast<char>(text[i]);
    for (std::size_t i = ascii; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {  // UTF-16: join surrogate pairs
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
                const char32_t low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
                    // partner skips this step and makes append_code_point throw.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        append_code_point(out, cp);
    }
}

std::string make(std::initializer_list<Part> o)
{
    std::string result;
    append_make(result, o);
    return result;
}

// No part may view `result` itself, since the reserve below can move its bytes. If a text throws,
// the parts before it stay in `result`.
void append_make(std::string& result, std::initializer_list<Part> o)
{
    const Part* const begin = o.begin();
    const std::size_t n = o.size();
    // The first empty text and the first empty byte string are removed.
    std::size_t empty_text = n, empty_bytes = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_empty(begin[i])) continue;
        if (empty_text == n && std::holds_alternative<Text>(begin[i])) empty_text = i;
        if (empty_bytes == n && std::holds_alternative<Bytes>(begin[i])) empty_bytes = i;
    }
    // An index of n means "none found", so when every part is removed this loop can stop at n + 1,
    // and the test first < n below keeps begin[first] in range. One empty part of each kind is
    // passed over: an empty text, a backslash and "a" give "a", but after two empty texts the
    // second one counts as the leading part and the backslash stays.
    std::size_t first = 0;
    while (first == empty_text || first == empty_bytes) ++first;
    const std::size_t skipped_backslash = first < n && is_one_backslash(begin[first]) ? first : n;

    std::size_t estimate = 0;  // exact for bytes and ASCII texts
    for (const Part& p : o) {
        if (const auto* t = std::get_if<Text>(&p))
            estimate += t->value.size();
        else if (const auto* b = std::get_if<Bytes>(&p))
            estimate += b->value.size();
        else
            estimate += 20;
    }
    result.reserve(result.size() + estimate);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == empty_text || i == empty_bytes || i == skipped_backslash) continue;
        const Part& p = begin[i];
        if (const auto* t = std::get_if<Text>(&p)) {
            append_utf8(result, t->value);
        } else if (const auto* b = std::get_if<Bytes>(&p)) {
            result.append(b->value);
        } else {
            // The longest value, -9223372036854775808, has 20 characters, so to_chars cannot run
            // out of room and its error code needs no check.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(p)).ptr;
            result.append(digits, end);
        }
    }
}

}  // namespace program
