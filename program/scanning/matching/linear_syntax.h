// A pattern as the regex engine reads it, written in the linear engine's
// (RE2's) syntax: byte classes, ASCII-only letter case. No engine here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace program
