// The linear-time regex engine, RE2, wrapped: a pattern the backtracking
// engine accepts, read the same way, searched in time linear in the text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scanning/matching/regex.h"
#include "scanning/bytes/span.h"

namespace re2 {
class RE2;
}

namespace program {

// The pattern in RE2's syntax, matching exactly what PCRE2 (no UTF mode,
// ASCII-only case folding) matches with it; nullopt where this reading cannot
// promise that. It takes what the search string's preparation produces: any
// byte, a backslash before a backslash, "$", "%", "*", "+" or ".", classes,
// groups, "|", "^" and the quantifiers. It refuses every other escape, "(?"
// and "(*" groups, an unescaped "$" (PCRE2's matches before a last line feed),
// and, ignoring case, a class that holds a byte above 0x7F or a POSIX class
// (RE2's case folding also folds Latin-1 letters). RE2 itself may refuse the
// rest (a counted repetition above 1000, a program too large).
std::optional<std::string> linear_syntax(std::string_view pattern, bool ignore_case);

class LinearRegex {
public:
    // The pattern compiled for RE2 over Latin-1 text (one byte, one
    // character), or nullopt where linear_syntax or RE2 refuses it. Only the
    // line and buffer modes.
    static std::optional<LinearRegex> compile(std::string_view pattern, bool ignore_case, RegexMode mode);
    LinearRegex(LinearRegex&&) noexcept;
    LinearRegex& operator=(LinearRegex&&) noexcept;
    ~LinearRegex();

    // The leftmost match in data[0, n) that starts at or after `offset`, as
    // PCRE2 finds it: in buffer mode no match starts after a last line feed.
    std::optional<Span> find(const char* data, std::size_t n, std::size_t offset) const;
    // Whether data[0, n) holds a match: the search stops where the first match
    // to end does, without looking for where it starts.
    bool matches(const char* data, std::size_t n) const;

private:
    LinearRegex(std::unique_ptr<re2::RE2> re, RegexMode mode);
    std::unique_ptr<re2::RE2> re_;
    RegexMode mode_;
};

}  // namespace program
