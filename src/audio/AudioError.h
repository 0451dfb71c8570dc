// Errors of the sound readers and the MP3 encoder. Each carries a message for the user; the caller
// says which file it was about and goes on without the sound.
#pragma once

#include <stdexcept>

namespace audio {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace audio
