// The vector loops of a kernel, one table of them for each kernel: the
// callers choose a kernel by name and run its loops over whole blocks,
// finishing what is left a byte at a time. Internal to bytes/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "scanning/bytes/drop_set.h"
#include "scanning/bytes/kernel.h"
#include "scanning/bytes/kernel_types.h"

namespace program {

// A pair of bytes that a literal's match must hold: either case (c1 or C1)
// at r1 after its start, and either case (c2 or C2) at r2.
struct BytePair {
    std::size_t r1 = 0;
    unsigned char c1 = 0, C1 = 0;
    std::size_t r2 = 0;
    unsigned char c2 = 0, C2 = 0;
};

struct KernelLoops {
    std::size_t block_bytes;  // the bytes of one vector
    // Adds the LFs of whole blocks of p[0, n) to `count`; returns the bytes looked at.
    std::size_t (*count_line_feeds)(const char* p, std::size_t n, std::int64_t& count);
    // The first offset in p[0, n) that holds a or b, or else the first it could not look at.
    std::size_t (*find_either)(const char* p, std::size_t n, unsigned char a, unsigned char b);
    // The first start in p[0, n) where `pair` stands, or else the first it could not look at.
    std::size_t (*skip_to_pair)(const char* p, std::size_t n, const BytePair& pair);
    // Whole blocks of text from i, which starts a character: line feeds
    // counted, CRs noted as `check` says, and where `watch`'s bytes stand;
    // returns where it stopped (before a block that is not all ASCII, where
    // the kernel does not check UTF-8 itself; before a character cut by the
    // last block; or too near the end). Bytes that are not UTF-8 set
    // checked.not_utf8.
    std::size_t (*text_blocks)(const unsigned char* p, std::size_t n, std::size_t i, CheckedBytes& checked,
                               CrCheck check, const std::optional<WatchedBytes>& watch);
    // The bytes one round of text_blocks takes: after a round it refused,
    // the caller steps over them bytewise before asking again.
    std::size_t text_round_bytes;
    // Copies whole blocks of ASCII from in + i to out + j, leaving out the
    // bytes `drop` deletes and the CR of each CR LF, and moves i and j on.
    // Stops at a block that is not all ASCII or holds a lone CR, and too near
    // the end. Needs drop.vector_ready().
    void (*keep_blocks)(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t& i, std::size_t& j,
                        const DropSet& drop);
};

// The loops of `kernel` (one this processor runs); null for the bytewise
// kernel, which has none.
const KernelLoops* kernel_loops(Kernel kernel);

#ifdef TILVO_HAVE_AVX2_KERNEL
// The AVX2 kernel's loops, from the one file built for AVX2.
const KernelLoops& avx2_loops();
#endif
#ifdef TILVO_HAVE_AVX512_KERNEL
// The AVX-512 kernel's loops, from the one file built for it.
const KernelLoops& avx512_loops();
#endif

}  // namespace program
