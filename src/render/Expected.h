// What the reader answers: a value, or why a movie or one of its parts could not be read, so that
// the caller decides what to show.
#pragma once

#include "platform/Expected.h"

#include <string>

namespace render {

struct ReadError {
    std::string message;
};

template <class T>
using Expected = platform::Expected<T, ReadError>;

// The failure side: `return readError("the fill styles are cut short");`.
inline platform::Unexpected<ReadError> readError(std::string message)
{
    return platform::Unexpected(ReadError{std::move(message)});
}

} // namespace render
