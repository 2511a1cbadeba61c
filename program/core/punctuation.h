// The punctuation bytes that "Ignore Punctuation." deletes from each line.
// Std only.
#pragma once

#include <string>

namespace program {

// Every printable ASCII byte that is neither a letter, a digit nor the space,
// in ascending order: 0x21 to 0x2F, 0x3A to 0x40, 0x5B to 0x60, 0x7B to 0x7E.
std::string punctuation_set();

}  // namespace program
