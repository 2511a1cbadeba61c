// The bytes that ignoring punctuation deletes, made ready once per scan: a
// table for the steps a byte at a time, and ranges for the vector loops.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace program {

class DropSet {
public:
    // A run of deleted ASCII bytes, first to last inclusive.
    struct Range {
        unsigned char first = 0, last = 0;
    };
    // The vector loops compare a block with at most this many ranges.
    static constexpr std::size_t max_ranges = 8;

    // Deletes every byte of `bytes` (none when it is empty).
    explicit DropSet(std::string_view bytes);

    // 1 where c is kept, 0 where it is deleted: the step a byte at a time adds it.
    unsigned char kept(unsigned char c) const { return kept_[c]; }
    bool drops(unsigned char c) const { return kept_[c] == 0; }
    // The deleted ASCII bytes as ranges, in order; a vector loop may rely on
    // them only where `vector_ready`.
    std::span<const Range> ascii_ranges() const { return {ranges_.data(), range_count_}; }
    bool vector_ready() const { return vector_ready_; }

private:
    std::array<unsigned char, 256> kept_{};
    std::array<Range, max_ranges> ranges_{};
    std::size_t range_count_ = 0;
    bool vector_ready_ = true;  // the deleted ASCII bytes make no more than max_ranges ranges
};

// The set that deletes nothing.
const DropSet& nothing_dropped();

}  // namespace program
