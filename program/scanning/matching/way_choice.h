// The choice of a way of searching a buffer: what a pattern's reading and
// its compiled engines allow, and the fastest of that. Calls no engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scanning/matching/match_options.h"
#include "scanning/matching/pattern_analysis.h"

namespace program {

// What the engines, once compiled for buffers, add to the pattern's reading.
struct EngineFacts {
    bool buffer_safe = false;      // the regex engine compiled it for buffers: no match holds a line feed
    bool linear = false;           // the linear engine took it for buffers
    bool first_code_unit = false;  // the regex engine knows one first code unit of every match
};

// What a pattern allows, derived from its reading and the engines: the
// reading itself, and what each fast way needs of it.
struct PatternFacts {
    const PatternReading& reading;
    EngineFacts engines;
    // Every match is these bytes (not empty), but for letter case; and with
    // `case_variants`, exactly one of those (the reading's own strings).
    const std::string* literal = nullptr;
    const std::vector<std::string>* case_variants = nullptr;
    std::optional<unsigned char> rare_first{};  // every match starts with this byte, a rare one
    std::string required{};                     // the rarest of the runs every match holds, where rare enough
    // The other runs every match holds that are long or rare enough to be
    // worth a try, rarest first: for when `required` turns out common.
    std::vector<std::string> later_required{};
    bool alternatives = false;  // 2 to 4 alternatives, searched each alone, no first code unit known
};

// The facts of a pattern read (and compiled) with `ignore_case`.
PatternFacts facts_of(const PatternReading& reading, bool ignore_case, EngineFacts engines);

// The fastest way that the facts allow, or `want` where they allow it (for
// tests); the linear or the regex engine where nothing faster is allowed. A
// pattern that may run away is never searched by backtracking where the
// linear engine takes it: not by the regex engine, nor from a prefix.
BufferSearch pick_buffer_search(const PatternFacts& facts, std::optional<BufferSearch> want);

// A prefix of this many bytes is rare enough in text, whatever its letters,
// for searching for it to beat the regex engine's own scan.
inline constexpr std::size_t min_prefix = 5;

}  // namespace program
