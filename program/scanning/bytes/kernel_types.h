// What a kernel's loop notes while it goes over bytes: the bytes it watches
// for, the line feeds it counts with marks to number lines from, and the CRs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace program {

// Two bytes that a search needs one of (the same byte twice, where it needs
// that one), looked for while the text is checked: a piece that holds
// neither need not be searched.
struct WatchedBytes {
    unsigned char a = 0, b = 0;
    bool operator==(const WatchedBytes&) const = default;
};

// A place in the text and how many line feeds stand before it.
struct LineFeedMark {
    std::size_t at;
    std::int64_t line_feeds;
};

// Marks of a text, in its order, at least `spacing` bytes apart and up to
// `max` of them (a piece's worth), so that the number of a line can be
// counted from the nearest mark before it rather than from the start.
class LineFeedMarks {
public:
    static constexpr std::size_t max = 128;
    static constexpr std::size_t spacing = 4096;

    LineFeedMarks() = default;
    // Only the marks made are copied, not the room for them: a piece's
    // marks pass through several hands for every small file.
    LineFeedMarks(const LineFeedMarks& other) : count_(other.count_)
    {
        std::copy_n(other.marks_.begin(), count_, marks_.begin());
    }
    LineFeedMarks& operator=(const LineFeedMarks& other)
    {
        if (this != &other) {
            count_ = other.count_;
            std::copy_n(other.marks_.begin(), count_, marks_.begin());
        }
        return *this;
    }

    // Marks `at`, with the line feeds that stand before it.
    void add(std::size_t at, std::int64_t line_feeds)
    {
        const std::size_t last = count_ > 0 ? marks_[count_ - 1].at : 0;
        if (count_ < max && at >= last + spacing) marks_[count_++] = {at, line_feeds};
    }
    std::span<const LineFeedMark> all() const { return {marks_.data(), count_}; }

private:
    std::array<LineFeedMark, max> marks_;  // the first count_ made, the rest never read
    std::size_t count_ = 0;
};

struct CheckedBytes {
    std::int64_t line_feeds = 0;
    bool carriage_returns = false;      // any CR at all
    bool lone_carriage_return = false;  // a CR not followed by LF (it ends a line of its own)
    bool not_utf8 = false;              // a vector loop met bytes that are not UTF-8
    // Every watched byte of the text stands in [watched_from, watched_to):
    // the whole text when none were watched, empty (from > to) when none
    // stands there. Found a vector block at a time, so it may reach further.
    std::size_t watched_from = SIZE_MAX, watched_to = 0;

    // Widens the span to hold [from, to).
    void watched(std::size_t from, std::size_t to)
    {
        watched_from = std::min(watched_from, from);
        watched_to = std::max(watched_to, to);
    }

    LineFeedMarks line_marks;

    // Marks `at`, where the line feeds counted so far all stand before it.
    void mark(std::size_t at) { line_marks.add(at, line_feeds); }
};

// What a pass over the text notes of its CRs.
enum class CrCheck {
    any,      // whether there is one (a cheap look, for text that usually has none)
    pairing,  // that too, and whether one is not followed by LF
};

}  // namespace program
