// One pass over the bytes does validation, line-end normalisation and
// punctuation deletion, or, for text left as it is, validation, line counting
// and the CR check; whole blocks of ASCII at a time where it can.
#include "scanning/bytes/decode.h"

#include <cstdint>
#include <cstring>

#include "core/utf8.h"
#include "scanning/bytes/lines.h"
#include "scanning/bytes/kernel_loops.h"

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

Expected<CheckedBytes> check_bytes(const char* data, std::size_t n, bool expect_crs, Kernel kernel,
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

Decoded unchanged_text(const char* data, std::size_t n, const CheckedBytes& checked)
{
    return Decoded{std::string_view(data, n), checked.line_feeds, checked.watched_from, checked.watched_to,
                   checked.line_marks};
}

Expected<Decoded> normalise_text(const char* data, std::size_t n, const DropSet* dropping, ReadBuffer& scratch,
                                 Kernel kernel, std::optional<WatchedBytes> watch)
{
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    if (!dropping) {
        // Text without CRs stays as it is: checked, and its lines counted, in one pass.
        const auto checked = validate_and_count(in, n, CrCheck::any, kernel, watch);
        if (!checked) return checked.error();
        if (!checked->carriage_returns) return unchanged_text(data, n, *checked);
    }
    scratch.set_size(0);
    scratch.reserve(n + 32);
    auto* out = reinterpret_cast<unsigned char*>(scratch.data());
    const DropSet& drop = dropping ? *dropping : nothing_dropped();
    std::size_t i = 0, j = 0;
    // Moves `count` ASCII bytes from in + i to out + j, leaving out the dropped ones.
    auto keep_ascii = [&](int count) {
        for (int k = 0; k < count; ++k) {
            const unsigned char c = in[i + k];
            out[j] = c;
            j += drop.kept(c);
        }
        i += count;
    };
    const KernelLoops* loops = drop.vector_ready() ? kernel_loops(kernel) : nullptr;
    std::size_t bytewise_until = 0;  // after a block the block loop refused, up to its end
    while (i < n) {
        if (loops && i >= bytewise_until) {
            const std::size_t before = i;
            loops->keep_blocks(in, n, out, i, j, drop);
            if (i != before) continue;
            bytewise_until = i + loops->block_bytes;
        }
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
    Decoded normalised;  // no marks: its places are not those of the bytes read
    normalised.text = std::string_view(scratch.data(), j);
    normalised.line_feeds = count_line_feeds(scratch.data(), j, kernel);
    return normalised;
}

}  // namespace program
