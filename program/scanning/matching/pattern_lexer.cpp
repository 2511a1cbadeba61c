// The lexer: escapes of one byte decoded, classes followed to their end
// (a leading "]" a member, POSIX items whole), quantifiers told from braces.
#include "scanning/matching/pattern_lexer.h"

#include <algorithm>
#include <cctype>

namespace program {
namespace {

constexpr auto npos = std::string_view::npos;

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escape at p[at] ("\" and what follows): the byte it stands for, where
// it is "\x{hh}" or a backslash before a byte that is no letter or digit;
// every other escape (classes of bytes, assertions, references, numbers in
// other forms) stands for none. Two bytes long but for "\x{hh}", and a
// backslash at the very end.
void read_escape(std::string_view p, std::size_t at, std::optional<unsigned char>& byte, std::size_t& length)
{
    length = std::min<std::size_t>(2, p.size() - at);
    if (length < 2) return;
    const char e = p[at + 1];
    if (!std::isalnum(static_cast<unsigned char>(e))) {
        byte = static_cast<unsigned char>(e);
    } else if (e == 'x' && at + 5 < p.size() && p[at + 2] == '{' && p[at + 5] == '}') {
        const int high = hex_digit(p[at + 3]), low = hex_digit(p[at + 4]);
        if (high < 0 || low < 0) return;
        byte = static_cast<unsigned char>(high * 16 + low);
        length = 6;
    }
}

// Where the POSIX item ("[:name:]", "[.x.]" or "[=x=]") that starts at p[at]
// inside a class ends (its "]"), or npos when there is none there.
std::size_t posix_item_end(std::string_view p, std::size_t at)
{
    if (at + 1 >= p.size() || p[at] != '[' || std::string_view(":.=").find(p[at + 1]) == npos) return npos;
    const char terminator = p[at + 1];
    for (std::size_t k = at + 2; k + 1 < p.size(); ++k) {
        if (p[k] == '\\' && (p[k + 1] == ']' || p[k + 1] == '\\')) {
            ++k;
        } else if (p[k] == ']' || (p[k] == '[' && p[k + 1] == terminator)) {
            return npos;
        } else if (p[k] == terminator && p[k + 1] == ']') {
            return k + 1;
        }
    }
    return npos;
}

// Where the class opened by the "[" at p[open] ends (the index of its "]"),
// or npos when it does not end.
std::size_t class_end(std::string_view p, std::size_t open)
{
    std::size_t j = open + 1;
    if (j < p.size() && p[j] == '^') ++j;
    if (j < p.size() && p[j] == ']') ++j;  // a leading "]" is a member
    while (j < p.size()) {
        if (p[j] == ']') return j;
        j = member_at(p, j).end();
    }
    return npos;
}

}  // namespace

std::optional<std::size_t> quantifier_at(std::string_view p, std::size_t at)
{
    if (at >= p.size()) return 0;
    std::size_t end = at;
    if (p[at] == '?' || p[at] == '*' || p[at] == '+') {
        end = at + 1;
    } else if (p[at] == '{') {
        std::size_t j = at + 1;
        const auto digits = [&] {
            const std::size_t from = j;
            while (j < p.size() && std::isdigit(static_cast<unsigned char>(p[j]))) ++j;
            return j > from;
        };
        if (!digits()) return std::nullopt;
        if (j < p.size() && p[j] == ',') {
            ++j;
            digits();
        }
        if (j >= p.size() || p[j] != '}') return std::nullopt;
        end = j + 1;
    } else {
        return 0;
    }
    if (end < p.size() && (p[end] == '?' || p[end] == '+')) ++end;
    return end - at;
}

Token token_at(std::string_view p, std::size_t at)
{
    Token t;
    t.at = at;
    switch (const char c = p[at]) {
    case '\\':
        t.item = Item::escape;
        read_escape(p, at, t.byte, t.length);
        break;
    case '[':
        if (const std::size_t end = class_end(p, at); end != npos) {
            t.item = Item::class_;
            t.length = end - at + 1;
        } else {
            t.item = Item::unreadable;
            t.length = p.size() - at;
        }
        break;
    case '(':
        t.item = Item::open;
        t.special = at + 1 < p.size() && (p[at + 1] == '?' || p[at + 1] == '*');
        t.length = t.special ? 2 : 1;
        break;
    case ')': t.item = Item::close; break;
    case '|': t.item = Item::bar; break;
    case '.':
    case '^':
    case '$': t.item = Item::meta; break;
    case '?':
    case '*':
    case '+':
    case '{':
    case '}':
        if (const auto length = quantifier_at(p, at); length && *length > 0) {
            t.item = Item::quantifier;
            t.length = *length;
        } else {
            t.item = Item::brace;
        }
        break;
    default: t.byte = static_cast<unsigned char>(c);
    }
    return t;
}

ClassMember member_at(std::string_view p, std::size_t at)
{
    ClassMember m;
    m.at = at;
    if (p[at] == '\\') {
        m.kind = Member::escape;
        read_escape(p, at, m.byte, m.length);
    } else if (const std::size_t end = posix_item_end(p, at); end != npos) {
        m.kind = Member::posix;
        m.length = end - at + 1;
    } else {
        m.byte = static_cast<unsigned char>(p[at]);
    }
    return m;
}

}  // namespace program
