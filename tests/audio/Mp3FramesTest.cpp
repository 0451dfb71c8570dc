// The MP3 frame reader: headers by the table of the format, and whole files made by LAME.
#include <gtest/gtest.h>

#include "audio/Mp3Frames.h"
#include "support/SoundFiles.h"

#include <array>

namespace {

using audio::MpegVersion;

struct HeaderCase {
    std::array<std::uint8_t, 4> bytes;
    MpegVersion version;
    int layer, bitrate, rate, channels, samples;
    std::size_t frameBytes;
};

TEST(Mp3Frames, HeadersGiveRateChannelsAndLength)
{
    const HeaderCase cases[] = {
        // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 144 × 128000 / 44100 = 417 bytes.
        {{0xFF, 0xFB, 0x90, 0x04}, MpegVersion::Mpeg1, 3, 128, 44100, 2, 1152, 417},
        // The same with the padding bit: one byte more.
        {{0xFF, 0xFB, 0x92, 0x04}, MpegVersion::Mpeg1, 3, 128, 44100, 2, 1152, 418},
        // MPEG-2 layer III, 32 kbit/s, 22.05 kHz, mono: 72 × 32000 / 22050 = 104 bytes.
        {{0xFF, 0xF3, 0x40, 0xC0}, MpegVersion::Mpeg2, 3, 32, 22050, 1, 576, 104},
        // MPEG-2.5 layer III, 16 kbit/s, 11.025 kHz, mono.
        {{0xFF, 0xE3, 0x20, 0xC0}, MpegVersion::Mpeg25, 3, 16, 11025, 1, 576, 104},
        // MPEG-1 layer II, 192 kbit/s, 48 kHz: 144 × 192000 / 48000 = 576 bytes.
        {{0xFF, 0xFD, 0xA4, 0x00}, MpegVersion::Mpeg1, 2, 192, 48000, 2, 1152, 576},
        // MPEG-1 layer I, 32 kbit/s, 32 kHz: (12 × 32000 / 32000) × 4 = 48 bytes.
        {{0xFF, 0xFF, 0x18, 0x00}, MpegVersion::Mpeg1, 1, 32, 32000, 2, 384, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameBytes);
        const auto h = audio::parseFrameHeader(c.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->version, c.version);
        EXPECT_EQ(h->layer, c.layer);
        EXPECT_EQ(h->bitrate, c.bitrate);
        EXPECT_EQ(h->rate, c.rate);
        EXPECT_EQ(h->channels, c.channels);
        EXPECT_EQ(h->samples, c.samples);
        EXPECT_EQ(h->bytes, c.frameBytes);
    }
}

TEST(Mp3Frames, ReservedAndFreeFormatHeadersAreNoFrames)
{
    const std::array<std::uint8_t, 4> notFrames[] = {
        {0xFF, 0xEB, 0x90, 0x04}, // version 01 is reserved
        {0xFF, 0xF9, 0x90, 0x04}, // layer 00 is reserved
        {0xFF, 0xFB, 0x00, 0x04}, // free format: no length in the header
        {0xFF, 0xFB, 0xF0, 0x04}, // bitrate index 15 is not allowed
        {0xFF, 0xFB, 0x9C, 0x04}, // rate index 3 is reserved
        {0xFE, 0xFB, 0x90, 0x04}, // no sync
    };
    for (const auto& bytes : notFrames)
        EXPECT_FALSE(audio::parseFrameHeader(bytes))
            << int(bytes[0]) << " " << int(bytes[1]) << " " << int(bytes[2]);
    EXPECT_FALSE(audio::parseFrameHeader(std::array<std::uint8_t, 3>{0xFF, 0xFB, 0x90}));
}

TEST(Mp3Frames, LameFileWithInfoFrameTellsItsOwnSamples)
{
    constexpr std::size_t kSamples = 10000;
    const testsound::Bytes mp3 = testsound::mp3File(44100, 2, kSamples, true);
    const auto stream = audio::scanMp3(mp3);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->rate, 44100);
    EXPECT_EQ(stream->channels, 2);
    EXPECT_EQ(stream->layer, 3);
    EXPECT_TRUE(stream->uniform);
    EXPECT_FALSE(stream->trailing);
    // The Info frame is not counted among the audio frames; the encoder's delay and padding are
    // what the frames hold beyond the sound.
    ASSERT_TRUE(stream->encoderDelay && stream->encoderPadding);
    EXPECT_EQ(stream->samples, stream->frames * 1152);
    EXPECT_EQ(stream->samples - static_cast<std::uint64_t>(*stream->encoderDelay + *stream->encoderPadding),
              kSamples);
    EXPECT_EQ(stream->offset + stream->size, mp3.size());
}

TEST(Mp3Frames, Id3TagsAroundTheFramesAreSkipped)
{
    testsound::Bytes mp3 = testsound::mp3File(22050, 1, 5000, false);
    const auto bare = audio::scanMp3(mp3);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->encoderDelay);
    // An ID3v2 tag of 20 bytes (size in 7-bit bytes) in front, an ID3v1 tag behind.
    testsound::Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0);
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    testsound::Bytes v1(128, 0);
    v1[0] = 'T', v1[1] = 'A', v1[2] = 'G';
    tagged.insert(tagged.end(), v1.begin(), v1.end());
    const auto stream = audio::scanMp3(tagged);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->offset, 30u);
    EXPECT_EQ(stream->frames, bare->frames);
    EXPECT_EQ(stream->size, mp3.size());
    EXPECT_FALSE(stream->trailing);

    // Anything else behind the frames is trailing.
    testsound::Bytes junk = mp3;
    junk.insert(junk.end(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(audio::scanMp3(junk)->trailing);
}

TEST(Mp3Frames, OtherFilesAreNotTakenForMp3)
{
    const testsound::Bytes wav = testsound::soundFile(0x010000 | 0x0002, 22050, 1, 100); // WAV, PCM 16
    EXPECT_FALSE(audio::scanMp3(wav));
    // One plausible header followed by something that is no frame.
    testsound::Bytes lone = {0xFF, 0xFB, 0x90, 0x04};
    lone.resize(417 + 10, 0x55);
    EXPECT_FALSE(audio::scanMp3(lone));
    EXPECT_FALSE(audio::scanMp3({}));
}

} // namespace
