// The searches for known bytes that the matcher and the scan call: either of
// two bytes, how common a byte is in text, the literal finder built on them
// and a chain of literals found in order. Their vector work
// is the loops of the kernel each is given. No regex engine here: this
// folder, the scan's floor of bytes, includes core/ and the standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/bytes/kernel.h"
#include "scanning/bytes/span.h"
#include "scanning/bytes/kernel_types.h"

namespace program {

// How common a byte is in ordinary text, roughly: the space, then the small
// letters in their order of frequency in English, then a few punctuation
// marks; capitals, digits and everything else are rare (0). With `fold`, a
// capital counts as its small letter.
int commonness(unsigned char c, bool fold);

// The first of bytes a or b in p[0, n), or null.
const char* find_either(const char* p, std::size_t n, unsigned char a, unsigned char b, Kernel kernel = best_kernel());

// Finds a fixed string of bytes (ASCII letters of either case with `fold`),
// or the first of a few that differ only in the case of letters: its rarest
// byte (either case of it when folding; with the next rarest byte, then) is
// found with a vector search, and the bytes around each hit compared.
class LiteralFinder {
public:
    // `bytes` is not empty. With `variants` (each as long as `bytes` and equal
    // to it but for the case of letters), a match is one of those exactly.
    LiteralFinder(std::string bytes, bool fold, std::vector<std::string> variants = {}, Kernel kernel = best_kernel());

    // The first place at or after `offset` in data[0, n) where the bytes stand.
    std::optional<Span> find(const char* data, std::size_t n, std::size_t offset) const;
    // Its rarest byte, in each case it matches (the same byte twice when it
    // has one): every match holds one of them.
    WatchedBytes watched_bytes() const { return {lower_, upper_}; }

private:
    // A search by the rarest byte turns to the pair of rarest bytes once it
    // has met this many false starts, fewer bytes apart on average than the
    // pair's vector search passes over in the time one false start costs.
    static constexpr std::size_t false_starts_before_pair = 16;
    static constexpr std::size_t bytes_per_false_start = 256;
    // Where the pair does no better, the bytes of this much text ahead choose another.
    static constexpr std::size_t pair_sample_bytes = 4096;

    // Whether p holds the bytes, or one of the variants.
    bool matches_at(const char* p) const;
    // find, by the two rarest bytes together (a literal of two bytes or more,
    // with a kernel that has loops).
    std::optional<Span> find_by_pair(const char* data, std::size_t n, std::size_t offset) const;

    std::string bytes_;
    std::vector<std::string> variants_;
    Kernel kernel_;
    bool fold_ = false;                    // letters are compared in either case while searching
    std::size_t rare_ = 0;                 // where the rarest byte stands in it
    unsigned char lower_ = 0, upper_ = 0;  // that byte, in both cases (the same when not folding)
    std::size_t rare2_ = 0;                // the next rarest, elsewhere in it
    unsigned char lower2_ = 0, upper2_ = 0;
};

// Literals in order, each after the one before (an empty one stands
// anywhere): each found by its own rarest byte, as LiteralFinder finds it.
class LiteralChain {
public:
    explicit LiteralChain(const std::vector<std::string>& literals, Kernel kernel = best_kernel());

    // Whether `line` holds them so.
    bool matches(std::string_view line) const;

private:
    std::vector<std::optional<LiteralFinder>> finders_;  // none for an empty literal
};

}  // namespace program
