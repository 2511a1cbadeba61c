// Clocks for the scan that tests move: each reading moves the time on by a
// step, fixed or drawn at random, so no test depends on how busy the machine is.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>

#include "scanning/match_clock.h"

namespace program::testing_support {

// Moves on by `step` each time the scan reads it.
class StepClock {
public:
    explicit StepClock(std::chrono::nanoseconds step) : state_(std::make_shared<State>(State{step, {}})) {}

    ScanClock clock() const
    {
        return [state = state_] { return state->now += state->step; };
    }
    // The time the scan has seen go by.
    std::chrono::steady_clock::duration elapsed() const { return state_->now.time_since_epoch(); }

private:
    struct State {
        std::chrono::nanoseconds step;
        std::chrono::steady_clock::time_point now;
    };
    std::shared_ptr<State> state_;
};

// Moves on by one microsecond, each time it is read, with a chance of one in
// `one_in`, and stands still otherwise: a slice of a microsecond then ends
// after a random number of readings.
inline ScanClock random_step_clock(std::uint64_t seed, int one_in)
{
    struct State {
        std::mt19937_64 random;
        std::chrono::steady_clock::time_point now;
    };
    auto state = std::make_shared<State>(State{std::mt19937_64(seed), {}});
    return [state, one_in] {
        if (std::uniform_int_distribution<int>(0, one_in - 1)(state->random) == 0)
            state->now += std::chrono::microseconds(1);
        return state->now;
    };
}

}  // namespace program::testing_support
