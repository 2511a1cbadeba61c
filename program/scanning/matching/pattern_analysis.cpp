// Reads a pattern's text as the regex engine (PCRE2, no options) would, far
// enough to prove what the fast roads need; anything it does not follow is "unsure".
#include "scanning/matching/pattern_analysis.h"

#include <algorithm>
#include <cctype>

namespace program {
namespace {

bool letter_or_digit(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte that the escape at p[at] ("\" and what follows) stands for, with
// the escape's length: "\x{hh}" and a backslash before a byte that is no
// letter or digit. nullopt for every other escape (classes of bytes,
// assertions, references, numbers in other forms).
std::optional<unsigned char> escaped_byte(std::string_view p, std::size_t at, std::size_t& length)
{
    if (at + 1 >= p.size()) return std::nullopt;
    const char e = p[at + 1];
    if (!letter_or_digit(e)) {
        length = 2;
        return static_cast<unsigned char>(e);
    }
    if (e == 'x' && at + 5 < p.size() && p[at + 2] == '{' && p[at + 5] == '}') {
        const int high = hex_digit(p[at + 3]), low = hex_digit(p[at + 4]);
        if (high < 0 || low < 0) return std::nullopt;
        length = 6;
        return static_cast<unsigned char>(high * 16 + low);
    }
    return std::nullopt;
}

// Where the POSIX item ("[:name:]", "[.x.]" or "[=x=]") that starts at p[at]
// inside a class ends (its "]"), or npos when there is none there.
std::size_t posix_item_end(std::string_view p, std::size_t at)
{
    if (at + 1 >= p.size() || p[at] != '[' || std::string_view(":.=").find(p[at + 1]) == std::string_view::npos)
        return std::string_view::npos;
    const char terminator = p[at + 1];
    for (std::size_t k = at + 2; k + 1 < p.size(); ++k) {
        if (p[k] == '\\' && (p[k + 1] == ']' || p[k + 1] == '\\')) {
            ++k;
        } else if (p[k] == ']' || (p[k] == '[' && p[k + 1] == terminator)) {
            return std::string_view::npos;
        } else if (p[k] == terminator && p[k + 1] == ']') {
            return k + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t class_end(std::string_view p, std::size_t open)
{
    std::size_t j = open + 1;
    if (j < p.size() && p[j] == '^') ++j;
    if (j < p.size() && p[j] == ']') ++j;  // a leading "]" is a member
    for (; j < p.size(); ++j) {
        if (p[j] == ']') return j;
        if (p[j] == '\\') {
            ++j;
        } else if (const std::size_t posix = posix_item_end(p, j); posix != std::string_view::npos) {
            j = posix;
        }
    }
    return std::string_view::npos;
}

bool cannot_match_line_feed(std::string_view p)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\n') return false;  // a line feed of its own
        if (c == '\\') {
            std::size_t length = 0;
            const auto byte = escaped_byte(p, i, length);
            if (!byte || *byte == '\n') return false;  // \s, \n, \R, \x{0a} and the like may match LF
            i += length - 1;
        } else if (c == '(' && i + 1 < p.size() && p[i + 1] == '?') {
            return false;  // options, lookaround, recursion: not worth proving
        } else if (c == '[') {
            const std::size_t end = class_end(p, i);
            if (end == std::string_view::npos) return false;  // the engine rejects it, or reads it otherwise
            std::size_t j = i + 1;
            if (p[j] == '^') return false;  // a negated class matches LF
            // A member or a range's first byte at LF or below may match LF
            // (a range must start there to take LF in); so may a POSIX class.
            for (; j < end; ++j) {
                if (p[j] == '\\') {
                    std::size_t length = 0;
                    const auto byte = escaped_byte(p, j, length);
                    if (!byte || *byte <= '\n') return false;
                    j += length - 1;
                } else if (p[j] == '[' && posix_item_end(p, j) != std::string_view::npos) {
                    return false;
                } else if (static_cast<unsigned char>(p[j]) <= '\n') {
                    return false;
                }
            }
            i = end;
        }
    }
    return true;
}

bool start_shortcuts_safe(std::string_view p)
{
    bool group_opened = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (i + 1 < p.size() && p[i + 1] == 'Q') return false;  // quoted text may hide "(" and "|"
            ++i;
        } else if (c == '[') {
            const std::size_t end = class_end(p, i);
            if (end == std::string_view::npos) return false;
            i = end;
        } else if (c == '(') {
            if (i + 1 < p.size() && (p[i + 1] == '?' || p[i + 1] == '*')) return false;
            group_opened = true;
        } else if (c == '|' && group_opened) {
            return false;
        }
    }
    return true;
}

namespace {

// The length of the quantifier at p[at] ("?", "*", "+" or "{m}", "{m,}",
// "{m,n}", each perhaps followed by "?" or "+"), 0 where none stands there;
// nullopt for a "{" that is no quantifier (the engine takes it for a byte).
std::optional<std::size_t> quantifier_length(std::string_view p, std::size_t at)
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

// Where the group opened by the "(" at p[open] closes (the index of its
// ")"), or npos when this reading cannot tell.
std::size_t group_end(std::string_view p, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < p.size(); ++i) {
        if (p[i] == '\\') {
            ++i;
        } else if (p[i] == '[') {
            i = class_end(p, i);
            if (i == std::string_view::npos) return i;
        } else if (p[i] == '(') {
            ++depth;
        } else if (p[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Whether every match of `p` goes through its items in turn, as the readings
// of what every match holds follow them: no top-level "|", and no "(?", "(*"
// or "\Q", whose insides they do not follow.
bool one_plain_branch(std::string_view p)
{
    constexpr auto npos = std::string_view::npos;
    return p.find("\\Q") == npos && p.find("(?") == npos && p.find("(*") == npos &&
           top_level_alternatives(p).size() == 1;
}

}  // namespace

bool may_run_away(std::string_view p)
{
    // More optional items than this make at most 2^4 ways from each start.
    constexpr int fewest_optional_to_run_away = 5;
    int optional = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            i = class_end(p, i);
            if (i == std::string_view::npos) return true;
        } else if (c == '(' && i + 1 < p.size() && (p[i + 1] == '?' || p[i + 1] == '*')) {
            ++i;  // a group's kind, or a verb: no quantifier
        } else if (const auto length = quantifier_length(p, i); length && *length > 0) {
            if (c != '?' || ++optional >= fewest_optional_to_run_away) return true;
            i += *length - 1;
        }
    }
    return false;
}

std::vector<std::string_view> top_level_alternatives(std::string_view p)
{
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    int depth = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            const std::size_t end = class_end(p, i);
            if (end == std::string_view::npos) return {p};  // not a pattern the engine takes: no split
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '|' && depth == 0) {
            parts.push_back(p.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    parts.push_back(p.substr(std::min(begin, p.size())));
    return parts;
}

std::optional<std::string> literal_of(std::string_view pattern)
{
    std::string literal;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (++i == pattern.size()) return std::nullopt;
            const char escaped = pattern[i];
            if (letter_or_digit(escaped)) return std::nullopt;  // \d, \x..., a back reference: not plain
            literal.push_back(escaped);
        } else if (std::string_view("^$.[]()?*+{}|").find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            literal.push_back(c);
        }
    }
    return literal;
}

std::optional<std::vector<std::string>> case_variants_of(std::string_view pattern)
{
    const auto alternatives = top_level_alternatives(pattern);
    if (alternatives.size() < 2 || alternatives.size() > 4) return std::nullopt;
    auto folded = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return s;
    };
    std::vector<std::string> variants;
    for (const auto alternative : alternatives) {
        auto literal = literal_of(alternative);
        if (!literal || literal->empty()) return std::nullopt;
        if (!variants.empty() && folded(*literal) != folded(variants.front())) return std::nullopt;
        variants.push_back(std::move(*literal));
    }
    return variants;
}

namespace {

std::optional<unsigned char> first_byte_in(const std::string& prefix, bool ignore_case)
{
    if (prefix.empty()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(prefix.front());
    if (ignore_case && std::isalpha(byte)) return std::nullopt;
    return byte;
}

}  // namespace

std::optional<unsigned char> first_byte_of(std::string_view p, bool ignore_case)
{
    return first_byte_in(literal_prefix_of(p), ignore_case);
}

std::string literal_prefix_of(std::string_view p)
{
    std::string prefix;
    // Quoted text ("\Q(\E|b") may hide what makes a "|" one of the top level.
    if (p.empty() || p.find("\\Q") != std::string_view::npos || top_level_alternatives(p).size() != 1) return prefix;
    for (std::size_t i = 0; i < p.size();) {
        std::size_t length = 1;
        std::optional<unsigned char> byte;
        if (p[i] == '\\')
            byte = escaped_byte(p, i, length);
        else if (std::string_view("^$.[]()?*+{}|").find(p[i]) == std::string_view::npos)
            byte = static_cast<unsigned char>(p[i]);
        if (!byte) break;
        const std::size_t next = i + length;
        // "?", "*" and "{m,n}" may repeat it no time at all (a "{" that is no
        // quantifier is taken for one: unsure is safe); after "+" it stands
        // at least once, but what follows it may not be next.
        if (next < p.size() && std::string_view("?*{").find(p[next]) != std::string_view::npos) break;
        prefix.push_back(static_cast<char>(*byte));
        if (next < p.size() && p[next] == '+') break;
        i = next;
    }
    return prefix;
}

std::vector<std::string> required_runs_of(std::string_view p)
{
    constexpr auto npos = std::string_view::npos;
    if (p.empty() || !one_plain_branch(p)) return {};
    std::vector<std::string> runs;
    std::string run;
    const auto end_run = [&] {
        if (!run.empty()) runs.push_back(std::move(run));
        run.clear();
    };
    for (std::size_t i = 0; i < p.size();) {
        // One atom: a literal byte, or something else that a quantifier may follow.
        std::size_t length = 1;
        std::optional<unsigned char> byte;
        const char c = p[i];
        if (c == '\\') {
            byte = escaped_byte(p, i, length);
            // Other escapes of one letter stand for a byte of a set, or for an
            // assertion; the rest (numbers, references, properties) are not read.
            if (!byte) {
                if (i + 1 >= p.size() || std::string_view("dDwWsShHvVbBAzZGntrefa").find(p[i + 1]) == npos) return {};
                length = 2;
            }
        } else if (c == '[') {
            const std::size_t end = class_end(p, i);
            if (end == npos) return {};
            length = end - i + 1;
        } else if (c == '(') {
            const std::size_t end = group_end(p, i);
            if (end == npos) return {};
            length = end - i + 1;
        } else if (std::string_view(")?*+{}|").find(c) != npos) {
            return {};  // no atom before it, or not a pattern the engine takes
        } else if (c != '.' && c != '^' && c != '$') {
            byte = static_cast<unsigned char>(c);
        }
        const std::size_t next = i + length;
        const auto quantifier = quantifier_length(p, next);
        if (!quantifier) return {};
        if (byte && *quantifier == 0) {
            run.push_back(static_cast<char>(*byte));
        } else if (byte && p[next] == '+') {  // once at least, and then perhaps again
            run.push_back(static_cast<char>(*byte));
            end_run();
        } else {
            end_run();
        }
        i = next + *quantifier;
    }
    end_run();
    return runs;
}

std::string_view required_group_of(std::string_view p)
{
    constexpr auto npos = std::string_view::npos;
    if (!one_plain_branch(p)) return {};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            i = class_end(p, i);
            if (i == npos) return {};
        } else if (c == '(') {
            const std::size_t end = group_end(p, i);
            if (end == npos) return {};
            const auto quantifier = quantifier_length(p, end + 1);
            const std::string_view inside = p.substr(i + 1, end - i - 1);
            const auto alternatives = top_level_alternatives(inside);
            const bool literals =
                alternatives.size() >= 2 && alternatives.size() <= 4 &&
                std::all_of(alternatives.begin(), alternatives.end(), [](std::string_view alternative) {
                    const auto literal = literal_of(alternative);
                    return literal && literal->size() >= 2;
                });
            if (quantifier && *quantifier == 0 && literals) return inside;
            i = end;
        }
    }
    return {};
}

PatternReading read_pattern(std::string_view pattern, bool ignore_case)
{
    PatternReading reading;
    reading.buffer_safe = cannot_match_line_feed(pattern);
    reading.runs_away = may_run_away(pattern);
    reading.start_shortcuts = start_shortcuts_safe(pattern);
    reading.literal = literal_of(pattern);
    reading.case_variants = case_variants_of(pattern);
    reading.prefix = literal_prefix_of(pattern);
    reading.first_byte = first_byte_in(reading.prefix, ignore_case);
    reading.required_runs = required_runs_of(pattern);
    reading.required_group = required_group_of(pattern);
    for (const auto alternative : top_level_alternatives(pattern)) reading.alternatives.emplace_back(alternative);
    return reading;
}

}  // namespace program
