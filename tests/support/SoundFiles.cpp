/*
 * Makes a 440 Hz test tone and encodes it into memory. libsndfile writes through a virtual file
 * over Buffer, and LAME encodes MP3 frames into a byte vector. The Buffer callbacks share one
 * position across seeks, reads and writes, so libsndfile can go back over bytes it has already
 * written.
 */
#include "support/SoundFiles.h"

#include <lame.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace testsound {

namespace {

// A growing buffer as libsndfile's virtual file.
struct Buffer {
    Bytes bytes;
    sf_count_t position = 0;
};

sf_count_t lengthOf(void* b)
{
    return static_cast<sf_count_t>(static_cast<Buffer*>(b)->bytes.size());
}

// SEEK_SET and any other whence count from 0. A position before the start is clamped to 0; one
// past the end is allowed.
sf_count_t seekIn(sf_count_t offset, int whence, void* b)
{
    auto* buffer = static_cast<Buffer*>(b);
    const sf_count_t base = whence == SEEK_CUR   ? buffer->position
                            : whence == SEEK_END ? static_cast<sf_count_t>(buffer->bytes.size())
                                                 : 0;
    buffer->position = std::max<sf_count_t>(0, base + offset);
    return buffer->position;
}

sf_count_t readFrom(void* out, sf_count_t count, void* b)
{
    auto* buffer = static_cast<Buffer*>(b);
    // Copies only what lies between the position and the end, so a read at or past the end returns
    // 0.
    const sf_count_t n = std::max<sf_count_t>(
        0, std::min(count, static_cast<sf_count_t>(buffer->bytes.size()) - buffer->position));
    std::copy_n(buffer->bytes.begin() + buffer->position, n, static_cast<std::uint8_t*>(out));
    buffer->position += n;
    return n;
}

sf_count_t writeTo(const void* in, sf_count_t count, void* b)
{
    auto* buffer = static_cast<Buffer*>(b);
    const auto end = static_cast<std::size_t>(buffer->position + count);
    // Writing past the end grows the buffer, zero-filling any gap a seek left.
    if (buffer->bytes.size() < end)
        buffer->bytes.resize(end);
    std::copy_n(static_cast<const std::uint8_t*>(in), count, buffer->bytes.begin() + buffer->position);
    buffer->position += count;
    return count;
}

sf_count_t tellOf(void* b)
{
    return static_cast<Buffer*>(b)->position;
}

} // namespace

std::vector<float> tone(int rate, int channels, std::size_t frames)
{
    std::vector<float> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    // Every channel gets the same sample: 0 at frame 0, and 0.5 at its peak a quarter period
    // later.
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<float>(
                0.5 * std::sin(2 * 3.141592653589793 * 440 * static_cast<double>(f) / rate)));
    return samples;
}

Bytes soundFile(int format, int rate, int channels, std::size_t frames)
{
    Buffer buffer;
    SF_VIRTUAL_IO io{lengthOf, seekIn, readFrom, writeTo, tellOf};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
    // sf_strerror with no file gives the error of the failed open.
    if (!file)
        throw std::runtime_error(sf_strerror(nullptr));
    const std::vector<float> samples = tone(rate, channels, frames);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    // sf_close finishes the file through the callbacks, so buffer.bytes is complete only after it.
    sf_close(file);
    return buffer.bytes;
}

Bytes mp3File(int rate, int channels, std::size_t frames, bool infoFrame)
{
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    // The bit rate is fixed at 64 kbit/s. With the tag on, LAME reserves the first frame for its
    // Info frame.
    lame_set_bWriteVbrTag(lame, infoFrame ? 1 : 0);
    if (lame_init_params(lame) < 0)
        throw std::runtime_error("LAME refuses the format");
    const std::vector<float> samples = tone(rate, channels, frames);
    std::vector<float> left(frames), right(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        left[f] = samples[f * static_cast<std::size_t>(channels)];
        // For mono, channels − 1 is 0, so right repeats left; for stereo, right takes the second
        // sample of each frame.
        right[f] = samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channels - 1)];
    }
    // Room for 1.25 × frames + 7200 bytes, plus a margin of 8192.
    Bytes out(frames + frames / 4 + 7200 + 8192);
    int n = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), static_cast<int>(frames),
                                          out.data(), static_cast<int>(out.size()));
    // The flush appends the last frames after the n bytes already written, and the vector is then
    // cut to the total.
    const int flushed = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    out.resize(static_cast<std::size_t>(n + flushed));
    if (infoFrame) {
        // The encoder left the first frame empty for its Info frame; it is written now.
        unsigned char tag[2880];
        const std::size_t size = lame_get_lametag_frame(lame, tag, sizeof tag);
        std::copy_n(tag, size, out.begin());
    }
    lame_close(lame);
    return out;
}

} // namespace testsound
