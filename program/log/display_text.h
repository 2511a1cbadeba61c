// The text that stored bytes show as in a list: UTF-8 decoded, with a byte
// that belongs to no valid sequence shown as U+FFFD. Pure: no toolkit.
#pragma once

#include <string>
#include <string_view>

namespace program {

// Each valid UTF-8 sequence as its character (a pair of surrogates where
// wchar_t has 16 bits), each other byte as U+FFFD, so nothing is dropped
// but NUL, which no list can show.
std::wstring display_text(std::string_view utf8);

}  // namespace program
