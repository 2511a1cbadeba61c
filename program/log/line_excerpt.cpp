// Cutting a long line around its match by characters, not bytes, and closing
// the bidirectional embeddings, overrides and isolates the excerpt leaves open.
#include "log/line_excerpt.h"

#include <algorithm>
#include <vector>

#include "core/utf8.h"

namespace program {
namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6";  // U+2026

bool continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the character at text[at]: a strict UTF-8 sequence, or one
// byte that starts none (shown as U+FFFD).
std::size_t character_bytes(std::string_view text, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    if (*p < 0x80) return 1;
    const std::size_t n = utf8_sequence_length(p, text.size() - at);
    return n == 0 ? 1 : n;
}

// Where the character that holds text[at] begins: back over the
// continuation bytes of one sequence at the most.
std::size_t character_start(std::string_view text, std::size_t at)
{
    for (int k = 0; k < 3 && at > 0 && at < text.size() && continuation(text[at]); ++k) --at;
    return at;
}

// Where the text stands `count` characters after `from`, or its end.
std::size_t forward(std::string_view text, std::size_t from, std::size_t count)
{
    for (; count > 0 && from < text.size(); --count) from += character_bytes(text, from);
    return from;
}

// Where the character `count` characters before `to` (a character start)
// begins, or 0. A character has four bytes at the most, so the characters
// are walked from 4 * count bytes before `to`.
std::size_t backward(std::string_view text, std::size_t to, std::size_t count)
{
    const std::size_t from = character_start(text, to > 4 * count ? to - 4 * count : 0);
    std::vector<std::size_t> starts;
    for (std::size_t at = from; at < to; at += character_bytes(text, at)) starts.push_back(at);
    return starts.size() >= count ? starts[starts.size() - count] : from;
}

// The closing marks of what `text` opens and leaves open, innermost first:
// PDF (U+202C) for an embedding or override (U+202A, U+202B, U+202D,
// U+202E), PDI (U+2069) for an isolate (U+2066 to U+2068), as the
// bidirectional algorithm pairs them.
std::string closing_directions(std::string_view text)
{
    std::vector<bool> open;  // each opened direction: true for an isolate
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '\xE2') continue;
        const auto second = static_cast<unsigned char>(text[i + 1]), third = static_cast<unsigned char>(text[i + 2]);
        if (second == 0x80 && third >= 0xAA && third <= 0xAE) {
            if (third != 0xAC)
                open.push_back(false);
            else if (!open.empty() && !open.back())
                open.pop_back();
        } else if (second == 0x81 && third >= 0xA6 && third <= 0xA9) {
            if (third != 0xA9) {
                open.push_back(true);
            } else if (std::find(open.begin(), open.end(), true) != open.end()) {
                while (!open.back()) open.pop_back();  // a PDI also closes what opened inside its isolate
                open.pop_back();
            }
        }
    }
    std::string closing;
    for (auto it = open.rbegin(); it != open.rend(); ++it) closing += *it ? "\xE2\x81\xA9" : "\xE2\x80\xAC";
    return closing;
}

std::string_view without_line_end(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

}  // namespace

bool fits_in_row(std::string_view line)
{
    line = without_line_end(line);
    return line.size() <= shown_line_characters || forward(line, 0, shown_line_characters) == line.size();
}

std::string line_excerpt(std::string_view line, std::size_t match)
{
    line = without_line_end(line);
    const std::size_t at = character_start(line, std::min(match, line.size()));
    std::size_t begin = backward(line, at, characters_before_match);
    const std::size_t end = forward(line, begin, shown_line_characters);
    if (end == line.size()) begin = backward(line, end, shown_line_characters);  // the row ends where the line does
    const std::string_view excerpt = line.substr(begin, end - begin);

    std::string shown;
    shown.reserve(excerpt.size() + 2 * ellipsis.size() + 8);
    if (begin > 0) shown += ellipsis;
    shown += excerpt;
    shown += closing_directions(excerpt);
    if (end < line.size()) shown += ellipsis;
    return shown;
}

}  // namespace program
