// Diagnostics: the one line on standard error for each failure that no box
// tells the user of, and the escaped form in which outside bytes are shown.
#pragma once

#include <string>
#include <string_view>

namespace program {

// `bytes` with the backslash doubled and every byte that is not printable
// ASCII written as \xNN, so that nothing reaches a terminal as a control.
std::string printable(std::string_view bytes);

// Writes "Tilvo File Searcher: " and `message`, made printable, as one line
// on standard error.
void diagnostic(std::string_view message);

}  // namespace program
