// One pass over the bytes does validation, line-end normalisation and
// punctuation deletion, or, for text left as it is, validation, line counting
// and the CR check; whole blocks of ASCII at a time where it can.
#include "scanning/decode.h"

#include "core/utf8.h"
#include "scanning/byte_finders.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace program {
namespace {

constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
constexpr std::uint64_t low_bits = 0x0101010101010101ULL;

bool has_byte(std::uint64_t word, unsigned char b)
{
    const std::uint64_t x = word ^ (low_bits * b);
    return ((x - low_bits) & ~x & high_bits) != 0;
}

}  // namespace

namespace {

#ifdef __SSE2__
// The dropped ASCII bytes as ranges.
struct DroppedAscii {
    __m128i below[8], above[8];  // at most eight ranges (below, above), exclusive
    int ranges = 0;              // more than eight: no block loop
};

// A block is stored whole; each dropped byte is then closed up by storing the
// sixteen bytes after it one place further left (the output runs ahead of
// what is kept, and the next block overwrites the excess). Stops at a block
// with a non-ASCII byte or a lone CR, and 32 bytes before the end, so that every
// load stays inside the input. `dropped` gives the mask of a block's dropped bytes.
template <typename Dropped>
void keep_blocks(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t& i_ref, std::size_t& j_ref,
                 Dropped dropped)
{
    std::size_t i = i_ref, j = j_ref;  // locals: stores through `out` may alias anything
    const __m128i cr = _mm_set1_epi8('\r');
    while (i + 32 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v) != 0) break;  // not ASCII
        unsigned mask = dropped(v);
        // The CR of a CR LF is dropped like punctuation; a lone CR is left to the caller.
        unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        bool lone_cr = false;
        for (unsigned rest = crs; rest != 0; rest &= rest - 1)
            lone_cr |= in[i + static_cast<std::size_t>(__builtin_ctz(rest)) + 1] != '\n';
        if (lone_cr) break;
        mask |= crs;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), v);
        std::size_t closed = 0;
        for (; mask != 0; mask &= mask - 1, ++closed) {
            const std::size_t at = static_cast<std::size_t>(__builtin_ctz(mask));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + at + 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + at - closed), after);
        }
        i += 16;
        j += 16 - closed;
    }
    i_ref = i;
    j_ref = j;
}

void keep_blocks_sse2(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t& i, std::size_t& j,
                      const DroppedAscii& set)
{
    const DroppedAscii local = set;
    keep_blocks(in, n, out, i, j, [&local](__m128i v) {
        __m128i dropped = _mm_setzero_si128();
        for (int r = 0; r < local.ranges; ++r)
            dropped = _mm_or_si128(dropped,
                                   _mm_and_si128(_mm_cmpgt_epi8(v, local.below[r]), _mm_cmplt_epi8(v, local.above[r])));
        return static_cast<unsigned>(_mm_movemask_epi8(dropped));
    });
}
#endif

}  // namespace

Expected<CheckedText> check_text(const char* data, std::size_t n, bool expect_crs, Kernel kernel,
                                 std::optional<WatchedBytes> watch)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (!expect_crs) {
        // Most text has no CR: a cheap look first, and the full check only where one turns up.
        const auto checked = validate_and_count(p, n, CrCheck::any, kernel, watch);
        if (!checked || !checked->carriage_returns) return checked;
    }
    return validate_and_count(p, n, CrCheck::pairing, kernel, watch);
}

Decoded as_they_stand(const char* data, std::size_t n, const CheckedText& checked)
{
    return Decoded{std::string_view(data, n), checked.line_feeds, checked.watched_from, checked.watched_to,
                   checked.line_marks};
}

DropTable drop_table(std::string_view bytes)
{
    DropTable table{};
    for (const char c : bytes) table[static_cast<unsigned char>(c)] = true;
    return table;
}

Expected<Decoded> normalise_text(const char* data, std::size_t n, const DropTable* drop, ReadBuffer& scratch,
                                 Kernel kernel, std::optional<WatchedBytes> watch)
{
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    if (!drop) {
        // Text without CRs stays as it is: checked, and its lines counted, in one pass.
        const auto checked = validate_and_count(in, n, CrCheck::any, kernel, watch);
        if (!checked) return checked.error();
        if (!checked->carriage_returns) return as_they_stand(data, n, *checked);
    }
    scratch.set_size(0);
    scratch.reserve(n + 32);
    auto* out = reinterpret_cast<unsigned char*>(scratch.data());
    std::array<unsigned char, 256> keep;
    for (int c = 0; c < 256; ++c) keep[c] = drop && (*drop)[c] ? 0 : 1;

    std::size_t i = 0, j = 0;
    // Moves `count` ASCII bytes from in + i to out + j, leaving out the dropped ones.
    auto keep_ascii = [&](int count) {
        for (int k = 0; k < count; ++k) {
            const unsigned char c = in[i + k];
            out[j] = c;
            j += keep[c];
        }
        i += count;
    };
#ifdef __SSE2__
    DroppedAscii set;
    for (int c = 0; c < 128;) {
        if (keep[c]) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < 128 && !keep[c]) ++c;
        if (set.ranges < 8) {
            set.below[set.ranges] = _mm_set1_epi8(static_cast<char>(first - 1));
            set.above[set.ranges] = _mm_set1_epi8(static_cast<char>(c));
        }
        ++set.ranges;
    }
    // The block loop is SSE2's; the AVX2 kernel takes it too, and bytewise none.
    const bool blocks = kernel != Kernel::bytewise && set.ranges <= 8;
#endif
    std::size_t bytewise_until = 0;  // after a block the block loop refused, up to its end
    while (i < n) {
#ifdef __SSE2__
        if (blocks && i >= bytewise_until) {
            const std::size_t before = i;
            keep_blocks_sse2(in, n, out, i, j, set);
            if (i != before) continue;
            bytewise_until = i + 16;
        }
#endif
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, in + i, 8);
            if ((w & high_bits) == 0 && !has_byte(w, '\r')) {
                keep_ascii(8);
                continue;
            }
        }
        const unsigned char c = in[i];
        if (c == '\r') {
            out[j++] = '\n';
            ++i;
            if (i < n && in[i] == '\n') ++i;
        } else if (c < 0x80) {
            keep_ascii(1);
        } else {
            const std::size_t len = utf8_sequence_length(in + i, n - i);
            if (len == 0) return Failure{"not UTF-8"};
            std::memcpy(out + j, in + i, len);
            i += len;
            j += len;
        }
    }
    Decoded rewritten;  // no marks: its places are not those of the bytes read
    rewritten.text = std::string_view(scratch.data(), j);
    rewritten.line_feeds = count_line_feeds(scratch.data(), j, kernel);
    return rewritten;
}

}  // namespace program
