// Decoding of a file's bytes into the text the matcher sees: strict UTF-8,
// universal line ends turned into LF, punctuation optionally deleted. No I/O.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/files.h"

namespace program {

using DropTable = std::array<bool, 256>;  // true for each byte to delete

// A table that marks every byte of `bytes`.
DropTable drop_table(std::string_view bytes);

// Checks that data[0, n) is strict UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), turns CR LF and lone CR into one LF, and deletes
// the bytes marked in `drop` (null: none), in place. Returns the new length,
// or nullopt when the bytes are not UTF-8.
std::optional<std::size_t> normalise_text(char* data, std::size_t n, const DropTable* drop);

// Converts bytes in the character set `from` to UTF-8, strictly, into `out`.
// Returns the reason on failure.
std::optional<std::string> convert_to_utf8(const char* data, std::size_t n, const std::string& from,
                                           platform::ReadBuffer& out);

}  // namespace program
