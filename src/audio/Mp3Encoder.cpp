/*
 * Encodes float samples to constant-bit-rate MP3 with LAME as a PcmSink. begin() sets up the
 * encoder from the format and sizes one output buffer. write() feeds the samples in chunks and
 * appends each chunk's MP3 bytes, and end() flushes what LAME still holds. begin() must come
 * first, since write() and end() use the handle it creates; the MP3 bytes and the per-channel
 * sample count build up in the object until they are taken.
 */
#include "audio/Mp3Encoder.h"

#include "audio/AudioError.h"

#include <lame.h>

#include <string>

namespace audio {

namespace {

// Frames given to the encoder at a time.
constexpr std::size_t kChunkFrames = 4096;

// Room LAME asks for: 1.25 × samples + 7200 bytes.
std::size_t roomFor(std::size_t frames)
{
    // For 4096 frames this is 4096 + 1024 + 7200 = 12320 bytes, the size of the one buffer that
    // every encode and flush call writes into.
    return frames + frames / 4 + 7200;
}

} // namespace

Mp3Encoder::~Mp3Encoder()
{
    // lame_ stays null when begin() was never called or lame_init failed.
    if (lame_)
        lame_close(lame_);
}

int Mp3Encoder::bitrateFor(PcmFormat format)
{
    // About 64 kbit/s per channel at 44.1 kHz, less at the lower rates.
    const int perChannel = format.rate >= 44100 ? 64 : format.rate >= 22050 ? 32 : 16;
    // 44100 stereo gives 128, 22050 mono gives 32, and 11025 stereo gives 32.
    return perChannel * format.channels;
}

void Mp3Encoder::begin(PcmFormat format)
{
    format_ = format;
    lame_ = lame_init();
    if (!lame_)
        throw AudioError("the MP3 encoder cannot start");
    lame_set_num_channels(lame_, format.channels);
    lame_set_in_samplerate(lame_, format.rate);
    lame_set_out_samplerate(lame_, format.rate);
    lame_set_mode(lame_, format.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame_, bitrateFor(format));
    lame_set_VBR(lame_, vbr_off);
    lame_set_quality(lame_, 5);
    lame_set_bWriteVbrTag(lame_, 0);
    if (lame_init_params(lame_) < 0)
        throw AudioError("the MP3 encoder refuses " + std::to_string(format.rate) + " Hz, " +
                         std::to_string(format.channels) + " channels");
    // No Info frame is written, so this value is the only record of the silence the encoder puts
    // before the samples.
    delay_ = lame_get_encoder_delay(lame_);
    buffer_.resize(roomFor(kChunkFrames));
}

void Mp3Encoder::append(int bytes)
{
    if (bytes < 0)
        throw AudioError("the MP3 encoder failed (" + std::to_string(bytes) + ")");
    mp3_.insert(mp3_.end(), buffer_.begin(), buffer_.begin() + bytes);
}

void Mp3Encoder::write(std::span<const float> interleaved)
{
    const auto channels = static_cast<std::size_t>(format_.channels);
    while (!interleaved.empty()) {
        const std::size_t frames = std::min(kChunkFrames, interleaved.size() / channels);
        const auto n = static_cast<int>(frames);
        const auto room = static_cast<int>(buffer_.size());
        int bytes = 0;
        if (channels == 2) {
            bytes =
                lame_encode_buffer_interleaved_ieee_float(lame_, interleaved.data(), n, buffer_.data(), room);
        } else {
            // For mono, the one channel is given as both the left and the right input.
            bytes = lame_encode_buffer_ieee_float(lame_, interleaved.data(), interleaved.data(), n,
                                                  buffer_.data(), room);
        }
        append(bytes);
        samples_ += frames;
        interleaved = interleaved.subspan(frames * channels);
    }
}

void Mp3Encoder::end()
{
    append(lame_encode_flush(lame_, buffer_.data(), static_cast<int>(buffer_.size())));
}

} // namespace audio
