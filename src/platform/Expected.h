// A value or the reason there is none: what an operation that can fail answers, so that the caller
// decides what to show (a message box, a line on the console, a field of a report). In the manner of
// LLVM's Expected and LibGfx's ErrorOr, without exceptions:
//
//   Expected<LoadedDesign, LoadFailure> loaded = manager.open();
//   if (!loaded)
//       return say(loaded.error());
//   use(*loaded);
#pragma once

#include "platform/Assert.h"

#include <utility>
#include <variant>

namespace platform {

// The failure side, to construct an Expected that holds an error: `return Unexpected(failure);`.
template <typename E>
class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    E& error() & { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <typename T, typename E>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Expected(Unexpected<F> failure) : state_(std::in_place_index<1>, std::move(failure).error())
    {
    }

    bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value()
    {
        VEMO_ASSERT_MSG(hasValue(), "an Expected that holds an error has no value", "platform/Expected");
        return std::get<0>(state_);
    }
    const T& value() const
    {
        VEMO_ASSERT_MSG(hasValue(), "an Expected that holds an error has no value", "platform/Expected");
        return std::get<0>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error()
    {
        VEMO_ASSERT_MSG(!hasValue(), "an Expected that holds a value has no error", "platform/Expected");
        return std::get<1>(state_);
    }
    const E& error() const
    {
        VEMO_ASSERT_MSG(!hasValue(), "an Expected that holds a value has no error", "platform/Expected");
        return std::get<1>(state_);
    }

private:
    std::variant<T, E> state_;
};

} // namespace platform
