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

class LinearRegex {
public:
    // `syntax` (a pattern in RE2's syntax, as linear_syntax writes it)
    // compiled for RE2 over Latin-1 text (one byte, one character), or
    // nullopt where RE2 refuses it. Only the line and buffer modes.
    static std::optional<LinearRegex> from_syntax(std::string syntax, RegexMode mode);
    // The pattern read by linear_syntax, then compiled as above; nullopt
    // where either refuses it.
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
