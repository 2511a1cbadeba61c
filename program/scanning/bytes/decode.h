// Decoding of a file's bytes into the text the matcher sees: strict UTF-8,
// universal line ends turned into LF, punctuation optionally deleted. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/read_buffer.h"
#include "scanning/bytes/drop_set.h"
#include "scanning/bytes/utf8_check.h"

namespace program {

struct Decoded {
    std::string_view text;
    std::int64_t line_feeds = 0;  // the number of LF bytes in text
    // Every watched byte of the text stands in [watched_from, watched_to)
    // (as in CheckedBytes): the whole text, unless it was checked as it stands.
    std::size_t watched_from = 0, watched_to = SIZE_MAX;
    LineFeedMarks line_marks;  // none unless the text is the bytes as they stand
};

// The bytes data[0, n) taken as they stand, with what `checked` found in them.
Decoded unchanged_text(const char* data, std::size_t n, const CheckedBytes& checked);

// Checks that data[0, n) is strict UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), turns CR LF and lone CR into one LF, and deletes
// the bytes of `drop` (null: none). Returns the text (`data` itself when
// no `drop` is given and it holds no CR, otherwise the start of `scratch`) with its count of
// line feeds, and where the `watch` bytes stand in it. Fails when the bytes
// are not UTF-8.
[[nodiscard]] Expected<Decoded> normalise_text(const char* data, std::size_t n, const DropSet* drop,
                                               ReadBuffer& scratch, Kernel kernel = best_kernel(),
                                               std::optional<WatchedBytes> watch = std::nullopt);

// Checks that data[0, n) is strict UTF-8 and counts its LF bytes, without
// changing anything; notes the CRs, so that text whose CRs all stand in
// CR LF pairs can be searched as it is. `expect_crs` (the text before had
// some) saves a look; and notes where the `watch` bytes stand. Fails when it
// is not UTF-8.
[[nodiscard]] Expected<CheckedBytes> check_bytes(const char* data, std::size_t n, bool expect_crs,
                                                 Kernel kernel = best_kernel(),
                                                 std::optional<WatchedBytes> watch = std::nullopt);

}  // namespace program
