// The translation, item by item through the pattern's lexer: the
// preparation's escapes, classes and groups kept, letters folded in ASCII alone.
#include "scanning/matching/linear_syntax.h"

#include "scanning/matching/pattern_lexer.h"
#include "setup/pattern.h"

namespace program {
namespace {

bool ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the escape `at` (a token's or a member's) is one that the
// preparation writes, which stands for the byte after it.
template <typename Escape>
bool prepared_escape(std::string_view p, const Escape& at)
{
    return at.length == 2 &&
           (p[at.at + 1] == '\\' || escaped_by_preparation.find(p[at.at + 1]) != std::string_view::npos);
}

// The class `t` in RE2's syntax, or nullopt. Ignoring case, RE2's own
// folding is used where it folds ASCII letters alone.
std::optional<std::string> class_syntax(std::string_view p, const Token& t, bool ignore_case)
{
    for (std::size_t j = t.at + 1; j + 1 < t.end();) {
        const ClassMember m = member_at(p, j);
        const char c = p[j], next = p[j + 1];
        if (m.kind == Member::escape) {
            if (!prepared_escape(p, m)) return std::nullopt;
        } else if (ignore_case && (static_cast<unsigned char>(c) > 0x7F || (c == '[' && next == ':'))) {
            return std::nullopt;
        } else if (c == '[' && (next == '.' || next == '=')) {
            return std::nullopt;  // collating items: PCRE2 refuses them, RE2 reads a class
        }
        j = m.end();
    }
    const std::string body(p.substr(t.at, t.length));
    return ignore_case ? "(?i:" + body + ")" : body;
}

}  // namespace

std::optional<std::string> linear_syntax(std::string_view p, bool ignore_case)
{
    std::string out;
    out.reserve(p.size() * 2);
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        const char c = p[i];
        if (t.item == Item::escape && !prepared_escape(p, t)) return std::nullopt;
        if (t.item == Item::unreadable || (t.item == Item::open && t.special)) return std::nullopt;
        if (t.item == Item::meta && c == '$') return std::nullopt;  // PCRE2's also matches before a last LF
        if (t.item == Item::class_) {
            auto klass = class_syntax(p, t, ignore_case);
            if (!klass) return std::nullopt;
            out += *klass;
        } else if (c == '\0') {
            out += "\\x00";
        } else if (t.item == Item::byte && ignore_case && ascii_letter(c)) {
            const char lower = static_cast<char>(c | 0x20);
            out += {'[', lower, static_cast<char>(lower & ~0x20), ']'};
        } else {
            out += p.substr(i, t.length);
        }
        i = t.end();
    }
    return out;
}

}  // namespace program
