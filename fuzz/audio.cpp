// Fuzz target: sound files on arbitrary bytes, as the export reads them: the MP3 frame reader, then
// the readers (libsndfile or libmpg123), the resampler and the MP3 encoder.
#include <cstddef>
#include <cstdint>

#include "audio/AudioError.h"
#include "audio/MovieSound.h"
#include "audio/Mp3Frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto stream = audio::scanMp3(bytes))
        if (stream->offset + stream->size > size)
            __builtin_trap();
    try {
        const audio::MovieSound sound = audio::makeMovieSound(bytes);
        // What goes into a movie is whole MP3 frames at a movie rate.
        const auto frames = audio::scanMp3(sound.mp3);
        if (!frames || frames->size != sound.mp3.size() || frames->rate != sound.rate)
            __builtin_trap();
    } catch (const audio::AudioError&) {
    }
    return 0;
}
