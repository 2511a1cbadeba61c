// RE2 over bytes taken as Latin-1, and the search with it; RE2's own header
// stays in this file.
#include "scanning/matching/linear_regex.h"

#include <re2/re2.h>

#include <algorithm>

#include "scanning/matching/linear_syntax.h"

namespace program {

std::optional<LinearRegex> LinearRegex::compile(std::string_view pattern, bool ignore_case, RegexMode mode)
{
    auto syntax = linear_syntax(pattern, ignore_case);
    if (!syntax) return std::nullopt;
    return from_syntax(std::move(*syntax), mode);
}

std::optional<LinearRegex> LinearRegex::from_syntax(std::string syntax, RegexMode mode)
{
    if (mode == RegexMode::anchored) return std::nullopt;
    // RE2 2022-06-01 looks ahead for a literal that every match starts
    // with, and where alternatives share it ("é|è") takes its bytes above
    // 0x7F for UTF-8: it finds nothing. An empty group first leaves no such
    // literal, and costs only that look-ahead.
    if (std::any_of(syntax.begin(), syntax.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        syntax.insert(0, "(?:)");
    if (mode == RegexMode::buffer) syntax.insert(0, "(?m)");
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    auto re = std::make_unique<RE2>(syntax, options);
    if (!re->ok()) return std::nullopt;
    return LinearRegex(std::move(re), mode);
}

LinearRegex::LinearRegex(std::unique_ptr<RE2> re, RegexMode mode) : re_(std::move(re)), mode_(mode) {}
LinearRegex::LinearRegex(LinearRegex&&) noexcept = default;
LinearRegex& LinearRegex::operator=(LinearRegex&&) noexcept = default;
LinearRegex::~LinearRegex() = default;

std::optional<Span> LinearRegex::find(const char* data, std::size_t n, std::size_t offset) const
{
    if (offset > n) return std::nullopt;
    const re2::StringPiece text(data, n);
    re2::StringPiece match;
    if (!re_->Match(text, offset, n, RE2::UNANCHORED, &match, 1)) return std::nullopt;
    const auto start = static_cast<std::size_t>(match.data() - data);
    // A match after the last line feed belongs to no line: RE2's "^" may
    // match there, PCRE2's does not.
    if (mode_ == RegexMode::buffer && start == n && n > 0 && data[n - 1] == '\n') return std::nullopt;
    return Span{start, start + match.size()};
}

bool LinearRegex::matches(const char* data, std::size_t n) const
{
    const re2::StringPiece text(data, n);
    if (mode_ == RegexMode::line) return re_->Match(text, 0, n, RE2::UNANCHORED, nullptr, 0);
    return find(data, n, 0).has_value();
}

}  // namespace program
