// Turns what the user typed into the search pattern: ".*" is the only
// wildcard; "\ $ % * + ." match themselves. Pure byte-string functions.
#pragma once

#include <string>
#include <string_view>

namespace program {

// Removes space bytes (0x20 only) from both ends.
std::string trim_spaces(std::string_view text);

// The three passes: double backslashes, escape "$%*+.", then turn an escaped
// dot followed by an escaped star back into ".*".
std::string prepare_pattern(std::string_view trimmed);

}  // namespace program
