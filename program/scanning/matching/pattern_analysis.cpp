// Reads a pattern's text as the regex engine (PCRE2, no options) would, far
// enough to prove what the fast roads need; anything it does not follow is "unsure".
#include "scanning/matching/pattern_analysis.h"

#include <algorithm>

#include "scanning/matching/linear_syntax.h"
#include "scanning/matching/pattern_lexer.h"

namespace program {
namespace {

constexpr auto npos = std::string_view::npos;

// Whether the class `t` may match a line feed: negated, a POSIX item, or a
// member (or a range's first byte: a range must start there to take LF in)
// at LF or below, or an escape of no one byte.
bool class_may_match_line_feed(std::string_view p, const Token& t)
{
    if (p[t.at + 1] == '^') return true;
    for (std::size_t j = t.at + 1; j + 1 < t.end();) {
        const ClassMember m = member_at(p, j);
        if (m.kind == Member::posix || !m.byte || *m.byte <= '\n') return true;
        j = m.end();
    }
    return false;
}

// Where the group opened by the "(" at p[open] closes (the index of its
// ")"), or npos when this reading cannot tell.
std::size_t group_end(std::string_view p, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::unreadable) return npos;
        if (t.item == Item::open) ++depth;
        if (t.item == Item::close && --depth == 0) return i;
        i = t.end();
    }
    return npos;
}

// Whether every match of `p` goes through its items in turn, as the readings
// of what every match holds follow them: no top-level "|", and no "(?", "(*"
// or "\Q", whose insides they do not follow.
bool one_plain_branch(std::string_view p)
{
    return p.find("\\Q") == npos && p.find("(?") == npos && p.find("(*") == npos &&
           top_level_alternatives(p).size() == 1;
}

// The byte a plain byte or an escape of one byte stands for.
std::optional<unsigned char> byte_of(const Token& t)
{
    return t.item == Item::byte || t.item == Item::escape ? t.byte : std::nullopt;
}

// The byte of an item as a plain literal holds it: a plain byte, or "\" and
// one byte; nullopt for \x{hh}, a class, a back reference and the rest.
std::optional<unsigned char> literal_byte(const Token& t)
{
    if (t.item == Item::escape && t.length != 2) return std::nullopt;
    return byte_of(t);
}

std::optional<unsigned char> first_byte_in(const std::string& prefix, bool ignore_case)
{
    if (prefix.empty()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(prefix.front());
    if (ignore_case && std::isalpha(byte)) return std::nullopt;
    return byte;
}

}  // namespace

bool cannot_match_line_feed(std::string_view p)
{
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        switch (t.item) {
        case Item::byte:
            if (t.byte == '\n') return false;  // a line feed of its own
            break;
        case Item::escape:
            if (!t.byte || *t.byte == '\n') return false;  // \s, \n, \R, \x{0a} and the like may match LF
            break;
        case Item::open:
            if (t.special) return false;  // options, lookaround, verbs: not worth proving
            break;
        case Item::unreadable: return false;  // the engine rejects it, or reads it otherwise
        case Item::class_:
            if (class_may_match_line_feed(p, t)) return false;
            break;
        default: break;
        }
        i = t.end();
    }
    return true;
}

bool start_shortcuts_safe(std::string_view p)
{
    bool group_opened = false;
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::escape && t.length == 2 && p[i + 1] == 'Q') return false;  // may hide "(" and "|"
        if (t.item == Item::unreadable || (t.item == Item::open && t.special)) return false;
        if (t.item == Item::bar && group_opened) return false;
        group_opened |= t.item == Item::open;
        i = t.end();
    }
    return true;
}

bool may_run_away(std::string_view p)
{
    // More optional items than this make at most 2^4 ways from each start.
    constexpr int fewest_optional_to_run_away = 5;
    int optional = 0;
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::unreadable) return true;
        if (t.item == Item::quantifier && (p[i] != '?' || ++optional >= fewest_optional_to_run_away)) return true;
        i = t.end();
    }
    return false;
}

std::vector<std::string_view> top_level_alternatives(std::string_view p)
{
    std::vector<std::string_view> alternatives;
    std::size_t begin = 0;
    int depth = 0;
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::unreadable) return {p};  // not a pattern the engine takes: no split
        depth += t.item == Item::open ? 1 : t.item == Item::close ? -1 : 0;
        if (t.item == Item::bar && depth == 0) {
            alternatives.push_back(p.substr(begin, i - begin));
            begin = i + 1;
        }
        i = t.end();
    }
    alternatives.push_back(p.substr(std::min(begin, p.size())));
    return alternatives;
}

std::optional<std::string> literal_of(std::string_view p)
{
    std::string literal;
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        const auto byte = literal_byte(t);
        if (!byte) return std::nullopt;
        literal.push_back(static_cast<char>(*byte));
        i = t.end();
    }
    return literal;
}

std::optional<std::vector<std::string>> chain_of(std::string_view p)
{
    std::vector<std::string> chain(1);
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::meta && p[t.at] == '.') {
            const std::size_t star = t.end() < p.size() ? quantifier_at(p, t.end()).value_or(0) : 0;
            const std::string_view quantifier = p.substr(t.end(), star);
            if (quantifier != "*" && quantifier != "*?") return std::nullopt;
            chain.emplace_back();
            i = t.end() + star;
            continue;
        }
        const auto byte = literal_byte(t);
        if (!byte) return std::nullopt;
        chain.back().push_back(static_cast<char>(*byte));
        i = t.end();
    }
    if (chain.size() < 2) return std::nullopt;
    return chain;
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

std::optional<unsigned char> first_byte_of(std::string_view p, bool ignore_case)
{
    return first_byte_in(literal_prefix_of(p), ignore_case);
}

std::string literal_prefix_of(std::string_view p)
{
    std::string prefix;
    // Quoted text ("\Q(\E|b") may hide what makes a "|" one of the top level.
    if (p.empty() || p.find("\\Q") != npos || top_level_alternatives(p).size() != 1) return prefix;
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        const auto byte = byte_of(t);
        if (!byte) break;
        const std::size_t next = t.end();
        // "?", "*" and "{m,n}" may repeat it no time at all (a "{" that is no
        // quantifier is taken for one: unsure is safe); after "+" it stands
        // at least once, but what follows it may not be next.
        if (next < p.size() && std::string_view("?*{").find(p[next]) != npos) break;
        prefix.push_back(static_cast<char>(*byte));
        if (next < p.size() && p[next] == '+') break;
        i = next;
    }
    return prefix;
}

std::vector<std::string> required_runs_of(std::string_view p)
{
    if (p.empty() || !one_plain_branch(p)) return {};
    std::vector<std::string> runs;
    std::string run;
    const auto end_run = [&] {
        if (!run.empty()) runs.push_back(std::move(run));
        run.clear();
    };
    for (std::size_t i = 0; i < p.size();) {
        // One atom: a literal byte, or something else that a quantifier may follow.
        const Token t = token_at(p, i);
        std::size_t next = t.end();
        const auto byte = byte_of(t);
        switch (t.item) {
        case Item::escape:
            // Other escapes of one letter stand for a byte of a set, or for an
            // assertion; the rest (numbers, references, properties) are not read.
            if (!byte && (t.length != 2 || std::string_view("dDwWsShHvVbBAzZGntrefa").find(p[i + 1]) == npos))
                return {};
            break;
        case Item::open:
            next = group_end(p, i);
            if (next == npos) return {};
            ++next;
            break;
        case Item::byte:
        case Item::meta:
        case Item::class_: break;
        default: return {};  // no atom before it, or not a pattern the engine takes
        }
        const auto quantifier = quantifier_at(p, next);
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
    if (!one_plain_branch(p)) return {};
    for (std::size_t i = 0; i < p.size();) {
        const Token t = token_at(p, i);
        if (t.item == Item::unreadable) return {};
        if (t.item != Item::open) {
            i = t.end();
            continue;
        }
        const std::size_t end = group_end(p, i);
        if (end == npos) return {};
        const auto quantifier = quantifier_at(p, end + 1);
        const std::string_view inside = p.substr(i + 1, end - i - 1);
        const auto alternatives = top_level_alternatives(inside);
        const bool literals = alternatives.size() >= 2 && alternatives.size() <= 4 &&
                              std::all_of(alternatives.begin(), alternatives.end(), [](std::string_view alternative) {
                                  const auto literal = literal_of(alternative);
                                  return literal && literal->size() >= 2;
                              });
        if (quantifier && *quantifier == 0 && literals) return inside;
        i = end + 1;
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
    if (!ignore_case) reading.chain = chain_of(pattern);
    reading.prefix = literal_prefix_of(pattern);
    reading.first_byte = first_byte_in(reading.prefix, ignore_case);
    reading.required_runs = required_runs_of(pattern);
    reading.required_group = required_group_of(pattern);
    for (const auto alternative : top_level_alternatives(pattern)) reading.alternatives.emplace_back(alternative);
    if (reading.runs_away) reading.linear = linear_syntax(pattern, ignore_case);
    return reading;
}

}  // namespace program
