// Sound files made ready for a movie: the formats the readers take, the rate chosen, MP3 files that
// go in as they are, and files that are damaged or lie about their size.
#include <gtest/gtest.h>

#include "audio/AudioError.h"
#include "audio/MovieSound.h"
#include "audio/Mp3Frames.h"
#include "audio/PcmForwarder.h"
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <cstring>
#include <random>

namespace {

using testsound::Bytes;

// The frames of the MP3 data, as a decoder counts them.
std::uint64_t mp3Samples(const std::vector<std::uint8_t>& mp3, int rate, int channels)
{
    const auto stream = audio::scanMp3(mp3);
    EXPECT_TRUE(stream);
    if (!stream)
        return 0;
    EXPECT_TRUE(stream->uniform);
    EXPECT_FALSE(stream->trailing);
    EXPECT_EQ(stream->rate, rate);
    EXPECT_EQ(stream->channels, channels);
    EXPECT_EQ(stream->size, mp3.size());
    return stream->samples;
}

struct FileCase {
    const char* what;
    int format, rate, channels;
    int movieRate;
};

TEST(MovieSound, DecodedFilesAreEncodedAtTheNearestMovieRate)
{
    const FileCase cases[] = {
        {"WAV 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050},
        {"WAV 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 2, 11025},
        {"WAV mu-law 8 kHz", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 11025},
        {"WAV A-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 44100, 1, 44100},
        {"WAV 48 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 44100},
        {"WAV 32 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 22050},
        {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_16, 22050, 2, 22050},
        {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16000, 1, 11025},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t frames = static_cast<std::size_t>(c.rate) / 2; // half a second
        const audio::MovieSound sound =
            audio::makeMovieSound(testsound::soundFile(c.format, c.rate, c.channels, frames));
        EXPECT_FALSE(sound.copied);
        EXPECT_FALSE(sound.cut);
        EXPECT_EQ(sound.rate, c.movieRate);
        EXPECT_EQ(sound.channels, c.channels);
        // As long as the file, to the sample, at the movie's rate.
        const std::size_t rate = static_cast<std::size_t>(c.rate),
                          movieRate = static_cast<std::size_t>(c.movieRate);
        EXPECT_EQ(sound.sampleCount, (frames * movieRate + rate / 2) / rate);
        // The encoder's frames hold the sound after its delay.
        const std::uint64_t held = mp3Samples(sound.mp3, sound.rate, sound.channels);
        EXPECT_GE(held, sound.sampleCount + static_cast<std::uint64_t>(sound.seekSamples) - 529);
        EXPECT_GT(sound.seekSamples, 529);
    }
}

TEST(MovieSound, NearestRates)
{
    const std::pair<int, int> cases[] = {{5512, 11025},  {8000, 11025},  {11025, 11025}, {16000, 11025},
                                         {16538, 22050}, {24000, 22050}, {32000, 22050}, {33075, 44100},
                                         {44100, 44100}, {48000, 44100}, {96000, 44100}};
    for (const auto& [rate, movie] : cases)
        EXPECT_EQ(audio::nearestMovieRate(rate), movie) << rate;
}

TEST(MovieSound, Mp3AtAMovieRateGoesInAsItIs)
{
    constexpr std::size_t kSamples = 20000;
    const Bytes mp3 = testsound::mp3File(44100, 2, kSamples, true);
    const audio::MovieSound sound = audio::makeMovieSound(mp3);
    EXPECT_TRUE(sound.copied);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleCount, kSamples);
    // The file's audio frames, byte for byte, without its Info frame.
    const auto stream = audio::scanMp3(mp3);
    ASSERT_TRUE(stream);
    EXPECT_EQ(sound.mp3, Bytes(mp3.begin() + static_cast<long>(stream->offset), mp3.end()));
    EXPECT_EQ(sound.seekSamples, *stream->encoderDelay + 529);

    // Without an Info frame the frames' own samples count.
    const Bytes bare = testsound::mp3File(22050, 1, kSamples, false);
    const audio::MovieSound plain = audio::makeMovieSound(bare);
    EXPECT_TRUE(plain.copied);
    EXPECT_EQ(plain.mp3, bare);
    EXPECT_EQ(plain.sampleCount, audio::scanMp3(bare)->samples);
}

TEST(MovieSound, Mp3AtAnotherRateIsEncodedAgain)
{
    const Bytes mp3 = testsound::mp3File(48000, 1, 24000, true);
    const audio::MovieSound sound = audio::makeMovieSound(mp3);
    EXPECT_FALSE(sound.copied);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 1);
    // Half a second, with the first file's encoder delay and padding still in it (the decoder does
    // not know them): a little more than half a second, never less.
    EXPECT_GE(sound.sampleCount, 22050u);
    EXPECT_LT(sound.sampleCount, 22050u + 3000u);
    mp3Samples(sound.mp3, 44100, 1);
}

TEST(MovieSound, DamagedAndHostileFilesAreRefusedOrBounded)
{
    // Random bytes, with and without an MP3 name: no reader takes them.
    std::mt19937 random(7);
    Bytes garbage(65536);
    for (auto& b : garbage)
        b = static_cast<std::uint8_t>(random());
    EXPECT_THROW(audio::makeMovieSound(garbage), audio::AudioError);
    EXPECT_THROW(audio::makeMovieSound({}), audio::AudioError);

    // An ID3 tag and then garbage: MPEG audio is looked for and not found.
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    tagged.insert(tagged.end(), garbage.begin(), garbage.end());
    EXPECT_THROW(audio::makeMovieSound(tagged), audio::AudioError);

    // A WAV whose header claims 4 GB of samples but holds 1000: the samples that are there.
    Bytes wav = testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1000);
    ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    wav[40] = wav[41] = wav[42] = wav[43] = 0xFF;
    wav[4] = wav[5] = wav[6] = wav[7] = 0xFF;
    try {
        const audio::MovieSound sound = audio::makeMovieSound(wav);
        EXPECT_LE(sound.sampleCount, 1000u);
    } catch (const audio::AudioError&) {
        // Refusing the file is as good.
    }

    // An AIFF with a chunk that claims 2 GB before the sound: refused or read as far as it goes.
    Bytes aiff = testsound::soundFile(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050, 1, 1000);
    const Bytes huge = {'J', 'U', 'N', 'K', 0x7F, 0xFF, 0xFF, 0xF0, 1, 2, 3, 4};
    aiff.insert(aiff.begin() + 12, huge.begin(), huge.end());
    try {
        const audio::MovieSound sound = audio::makeMovieSound(aiff);
        EXPECT_LE(sound.sampleCount, 1000u);
    } catch (const audio::AudioError&) {
    }

    // A WAV with no samples at all.
    EXPECT_THROW(audio::makeMovieSound(testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0)),
                 audio::AudioError);
}

// Counts what it is given.
struct Counter : audio::PcmSink {
    audio::PcmFormat format;
    std::size_t samples = 0;
    void begin(audio::PcmFormat f) override { format = f; }
    void write(std::span<const float> s) override { samples += s.size(); }
};

TEST(MovieSound, ReadersStopAtTheLongestSoundAndMixWideFilesToOne)
{
    Counter counter;
    audio::PcmForwarder forward(counter);
    forward.begin(1000, 6);
    const std::vector<float> second(6000, 0.25f); // one second of six channels
    std::size_t seconds = 0;
    while (forward.write(second.data(), 1000))
        ++seconds;
    const audio::DecodeSummary summary = forward.finish();
    EXPECT_EQ(seconds, static_cast<std::size_t>(audio::kMaxSoundSeconds));
    EXPECT_TRUE(summary.cut);
    EXPECT_EQ(summary.frames, static_cast<std::uint64_t>(audio::kMaxSoundSeconds) * 1000);
    EXPECT_EQ(counter.format.channels, 1);
    EXPECT_EQ(counter.samples, summary.frames);

    audio::PcmForwarder refused(counter);
    EXPECT_THROW(refused.begin(0, 1), audio::AudioError);
    EXPECT_THROW(refused.begin(44100, 0), audio::AudioError);
}

TEST(MovieSound, DecodedSoundKeepsItsOwnRateAndLength)
{
    const audio::Pcm pcm =
        audio::decodeSound(testsound::soundFile(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16000, 2, 4000));
    EXPECT_EQ(pcm.format.rate, 16000);
    EXPECT_EQ(pcm.format.channels, 2);
    EXPECT_EQ(pcm.frames(), 4000u);
    // The tone at half level comes back as it went in, within the 16-bit step.
    const std::vector<float> tone = testsound::tone(16000, 2, 4000);
    for (std::size_t i = 0; i < tone.size(); i += 97)
        EXPECT_NEAR(pcm.samples[i], tone[i], 1.0 / 32768);
}

} // namespace
