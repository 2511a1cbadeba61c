// Turns what the user typed into the search pattern: ".*" is the only
// wildcard; "\ $ % * + ." match themselves. Pure byte-string functions.
#pragma once

#include <string>
#include <string_view>

namespace program {

// Removes space bytes (0x20 only) from both ends.
std::string trim_spaces(std::string_view text);

// What the preparation escapes with a backslash, besides the backslash itself
// (which it doubles): in a prepared pattern a backslash stands before one of
// these or another backslash, and for that byte alone.
inline constexpr std::string_view escaped_by_preparation = "$%*+.";

// The three passes: double backslashes, escape "$%*+.", then turn an escaped
// dot followed by an escaped star back into ".*".
std::string prepare_pattern(std::string_view trimmed);

}  // namespace program
