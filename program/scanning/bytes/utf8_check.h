// The check of bytes as they stand: strict UTF-8, line feeds counted (with
// marks to number lines from), CRs noted and watched bytes found, in one pass
// through a kernel chosen by name (so that a test can run each one). No I/O.
#pragma once

#include <cstddef>
#include <optional>

#include "core/failure.h"
#include "scanning/bytes/kernel.h"
#include "scanning/bytes/kernel_types.h"

namespace program {

// Checks that p[0, n) is strict UTF-8 and counts its line feeds, noting CRs
// as `check` says, and where the `watch` bytes stand; whole blocks of ASCII
// go through `kernel` (one the processor runs), the rest a byte or a
// character at a time. Fails when the bytes are not UTF-8.
[[nodiscard]] Expected<CheckedBytes> validate_and_count(const unsigned char* p, std::size_t n, CrCheck check,
                                                        Kernel kernel,
                                                        std::optional<WatchedBytes> watch = std::nullopt);

}  // namespace program
