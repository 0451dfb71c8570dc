#include "audio/MovieSound.h"

#include "audio/AudioError.h"
#include "audio/Mp3Encoder.h"
#include "audio/Mp3Frames.h"
#include "audio/Mp3Reader.h"
#include "audio/Resampler.h"
#include "audio/SoundFileReader.h"

#include <cstdlib>
#include <limits>

namespace audio {

namespace {

// The decoder's own delay before the first sample of an MPEG layer III stream.
constexpr int kDecoderDelay = 529;

bool isMovieRate(int rate)
{
    for (const int r : kMovieRates)
        if (r == rate)
            return true;
    return false;
}

// An MP3 file that can go into the movie as it is: clean layer III frames, all alike, at a movie
// rate, not longer than the longest sound.
std::optional<MovieSound> copiedAsItIs(std::span<const std::uint8_t> file, const Mp3Stream& s)
{
    if (s.layer != 3 || !s.uniform || s.trailing || s.frames == 0 || !isMovieRate(s.rate) ||
        s.samples > static_cast<std::uint64_t>(s.rate) * kMaxSoundSeconds)
        return std::nullopt;
    MovieSound sound;
    sound.mp3.assign(file.begin() + static_cast<std::ptrdiff_t>(s.offset),
                     file.begin() + static_cast<std::ptrdiff_t>(s.offset + s.size));
    sound.rate = s.rate;
    sound.channels = s.channels;
    std::uint64_t samples = s.samples;
    // An encoder's Info frame says how much of the start and the end is its own silence.
    if (s.encoderDelay && s.encoderPadding) {
        // Each is 12 bits: their sum is small.
        const auto added =
            static_cast<std::uint64_t>(*s.encoderDelay) + static_cast<std::uint64_t>(*s.encoderPadding);
        if (added < samples) {
            samples -= added;
            sound.seekSamples = *s.encoderDelay + kDecoderDelay;
        }
    }
    sound.sampleCount = static_cast<std::uint32_t>(samples);
    sound.copied = true;
    return sound;
}

// Gathers a whole sound.
class Gather : public PcmSink {
public:
    explicit Gather(Pcm& pcm) : pcm_(pcm) {}
    void begin(PcmFormat format) override { pcm_.format = format; }
    void write(std::span<const float> interleaved) override
    {
        pcm_.samples.insert(pcm_.samples.end(), interleaved.begin(), interleaved.end());
    }

private:
    Pcm& pcm_;
};

// Chooses the movie rate once the reader has told its own.
class ToMovieRate : public PcmSink {
public:
    explicit ToMovieRate(PcmSink& encoder) : encoder_(encoder) {}
    void begin(PcmFormat format) override
    {
        resampler_ = std::make_unique<Resampler>(encoder_, nearestMovieRate(format.rate));
        resampler_->begin(format);
    }
    void write(std::span<const float> interleaved) override { resampler_->write(interleaved); }
    void end() override { resampler_->end(); }

private:
    PcmSink& encoder_;
    std::unique_ptr<Resampler> resampler_;
};

} // namespace

int nearestMovieRate(int rate)
{
    int best = kMovieRates[0];
    for (const int r : kMovieRates)
        if (std::abs(r - rate) <= std::abs(best - rate))
            best = r;
    return best;
}

DecodeSummary readSound(std::span<const std::uint8_t> file, PcmSink& sink)
{
    if (id3v2Size(file) != 0 || scanMp3(file))
        return readMp3(file, sink);
    return readSoundFile(file, sink);
}

MovieSound makeMovieSound(std::span<const std::uint8_t> file)
{
    if (const std::optional<Mp3Stream> stream = scanMp3(file))
        if (std::optional<MovieSound> sound = copiedAsItIs(file, *stream))
            return std::move(*sound);

    Mp3Encoder encoder;
    ToMovieRate resample(encoder);
    const DecodeSummary read = readSound(file, resample);
    if (encoder.samples() == 0)
        throw AudioError("it holds no samples");
    MovieSound sound;
    sound.rate = encoder.format().rate;
    sound.channels = encoder.format().channels;
    sound.sampleCount = static_cast<std::uint32_t>(encoder.samples());
    sound.seekSamples = encoder.encoderDelay() + kDecoderDelay;
    sound.cut = read.cut;
    sound.mp3 = encoder.takeMp3();
    return sound;
}

Pcm decodeSound(std::span<const std::uint8_t> file)
{
    Pcm pcm;
    Gather gather(pcm);
    pcm.cut = readSound(file, gather).cut;
    if (pcm.samples.empty())
        throw AudioError("it holds no samples");
    return pcm;
}

} // namespace audio
