// The scan's clock and the runaway bound kept with it: how long matching a file
// may take, given how much of it has been matched. Reads the time only through the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace program {

// Where a scan reads the time: the steady clock, or in tests one they move.
using ScanClock = std::function<std::chrono::steady_clock::time_point()>;

// The time spent matching one file, against what its matched bytes earn.
// Reading and decoding do not count, nor the time between calls.
class MatchClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    // Matching may take `budget`, and one second more for every `pace` bytes.
    MatchClock(const ScanClock& clock, Duration budget, std::size_t pace) : clock_(clock), budget_(budget), pace_(pace)
    {
    }

    TimePoint now() const { return clock_(); }

    // A call into matching begins, at `at`.
    void matching_from(TimePoint at) { started_ = at; }
    // That call ends at `at`, having matched `bytes` more.
    void matched(TimePoint at, std::size_t bytes)
    {
        spent_ += at - started_;
        matched_bytes_ += bytes;
    }

    // Whether matching, `done` bytes into the current call at `at`, has
    // fallen behind the bound.
    bool runaway(TimePoint at, std::size_t done) const
    {
        const double earned = static_cast<double>(matched_bytes_ + done) / static_cast<double>(pace_);
        return spent_ + (at - started_) >
               budget_ + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(earned));
    }

private:
    const ScanClock& clock_;
    Duration budget_;
    std::size_t pace_;
    Duration spent_{};                 // in the calls before this one
    std::uint64_t matched_bytes_ = 0;  // in the calls before this one
    TimePoint started_{};              // when this call began
};

}  // namespace program
