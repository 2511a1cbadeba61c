// The pattern's reading for RE2 (byte classes, ASCII-only letter case) and
// the search with it; RE2's own header stays in this file.
#include "scanning/matching/linear_regex.h"

#include <re2/re2.h>

#include <algorithm>

#include "scanning/matching/pattern_analysis.h"

namespace program {
namespace {

bool ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The escapes the preparation writes: each stands for the byte after it.
bool prepared_escape(char c)
{
    return c == '\\' || c == '$' || c == '%' || c == '*' || c == '+' || c == '.';
}

// The class p[open, end] in RE2's syntax, or nullopt. Ignoring case, RE2's
// own folding is used where it folds ASCII letters alone.
std::optional<std::string> class_syntax(std::string_view p, std::size_t open, std::size_t end, bool ignore_case)
{
    const std::string_view body = p.substr(open, end - open + 1);
    for (std::size_t j = 1; j + 1 < body.size(); ++j) {
        const char c = body[j];
        if (c == '\\') {
            if (!prepared_escape(body[j + 1])) return std::nullopt;
            ++j;
        } else if (ignore_case && (static_cast<unsigned char>(c) > 0x7F || (c == '[' && body[j + 1] == ':'))) {
            return std::nullopt;
        } else if (c == '[' && (body[j + 1] == '.' || body[j + 1] == '=')) {
            return std::nullopt;  // collating items: PCRE2 refuses them, RE2 reads a class
        }
    }
    return ignore_case ? "(?i:" + std::string(body) + ")" : std::string(body);
}

}  // namespace

std::optional<std::string> linear_syntax(std::string_view p, bool ignore_case)
{
    std::string out;
    out.reserve(p.size() * 2);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (i + 1 >= p.size() || !prepared_escape(p[i + 1])) return std::nullopt;
            out += p.substr(i, 2);
            ++i;
        } else if (c == '[') {
            const std::size_t end = class_end(p, i);
            if (end == std::string_view::npos) return std::nullopt;
            auto klass = class_syntax(p, i, end, ignore_case);
            if (!klass) return std::nullopt;
            out += *klass;
            i = end;
        } else if (c == '(' && i + 1 < p.size() && (p[i + 1] == '?' || p[i + 1] == '*')) {
            return std::nullopt;
        } else if (c == '$') {
            return std::nullopt;
        } else if (c == '\0') {
            out += "\\x00";
        } else if (ignore_case && ascii_letter(c)) {
            const char lower = static_cast<char>(c | 0x20);
            out += {'[', lower, static_cast<char>(lower & ~0x20), ']'};
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<LinearRegex> LinearRegex::compile(std::string_view pattern, bool ignore_case, RegexMode mode)
{
    if (mode == RegexMode::anchored) return std::nullopt;
    auto syntax = linear_syntax(pattern, ignore_case);
    if (!syntax) return std::nullopt;
    // RE2 2022-06-01 looks ahead for a literal that every match starts
    // with, and where alternatives share it ("é|è") takes its bytes above
    // 0x7F for UTF-8: it finds nothing. An empty group first leaves no such
    // literal, and costs only that look-ahead.
    if (std::any_of(syntax->begin(), syntax->end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        syntax->insert(0, "(?:)");
    if (mode == RegexMode::buffer) syntax->insert(0, "(?m)");
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    auto re = std::make_unique<RE2>(*syntax, options);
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
