// One slice of a file's scan, by the scan's clock: when it is over, and how
// long past its end a watched call into the regex engine may run.
#pragma once

#include <chrono>
#include <utility>

#include "core/failure.h"

namespace program {

class ScanSlice {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A slice that ends at `end`.
    void begin(TimePoint end)
    {
        end_ = end;
        worked_ = false;
    }
    // Something was read or searched in it.
    void worked() { worked_ = true; }
    // Whether it is over at `now`; never before something was done in it.
    bool over(TimePoint now) const { return worked_ && now >= end_; }

    // What a watched search asks inside its call at `now`: give up at the
    // runaway bound (the file fails), or a while after the slice's end, so
    // that the window answers (the call is made again in the next slice, and
    // its time counts towards the bound). The while is 64 ms, doubled each
    // time the same call is given up, so that a call that needs longer still ends.
    bool give_up_call(TimePoint now, bool runaway)
    {
        if (runaway) {
            paused_in_call_ = false;
            return true;
        }
        paused_in_call_ = now - call_grace_ >= end_;  // the call itself is the slice's work
        if (paused_in_call_) call_grace_ *= 2;
        return paused_in_call_;
    }

    // After a watched call and what it gave: whether it failed because it
    // was given up for the end of the slice, to be made again in the next one.
    // Once a call has ended, the next starts with the first while again.
    template <typename T>
    bool call_paused(const Expected<T>& call)
    {
        if (!call && std::exchange(paused_in_call_, false)) return true;
        call_grace_ = first_call_grace;
        return false;
    }

private:
    static constexpr std::chrono::milliseconds first_call_grace{64};
    TimePoint end_{};
    bool worked_ = false;
    bool paused_in_call_ = false;                              // a watched call gave up for the end of the slice
    std::chrono::milliseconds call_grace_ = first_call_grace;  // how long past the end a watched call may run
};

}  // namespace program
