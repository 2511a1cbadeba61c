// The one way the system says that something failed: a Failure with its
// reason, returned in an Expected<T> (a T, or a Failure), which is
// [[nodiscard]] so that a dropped failure is a compiler warning. Std only.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace program {

// Why something failed, in words for a diagnostic line or a test.
struct Failure {
    std::string reason;
    bool operator==(const Failure&) const = default;
};

// A T, or the Failure that kept it from being made. The subset of
// std::expected that the system needs (GCC 12 has it only under C++23, and
// clang 14, which builds the fuzzer, not at all).
template <typename T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() &
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const&
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() &&
    {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& error() const
    {
        assert(!has_value());
        return std::get<1>(state_);
    }

    // Holds a value equal to `v`.
    template <typename U, typename = std::enable_if_t<!std::is_same_v<U, Failure>>>
    bool operator==(const U& v) const
    {
        return has_value() && value() == v;
    }

private:
    std::variant<T, Failure> state_;
};

// Success with nothing to give, or a Failure.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Failure failure) : failure_(std::move(failure)), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const Failure& error() const
    {
        assert(failed_);
        return failure_;
    }

private:
    Failure failure_;
    bool failed_ = false;
};

}  // namespace program
