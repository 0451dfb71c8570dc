// The sound track of a playback: the player's StartSound tags and StopSounds actions, each in its
// frame, mixed frame by frame (starts, loops, stops, no second instance, in and out points,
// clipping), the sound formats decoded, and what cannot be played told as a warning.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

#include "audio/MovieSound.h"
#include "render/SoundDecoder.h"
#include "render/SoundTrack.h"
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <cmath>

namespace {

using namespace rendertest;

constexpr int kRate = 44100;
// The test movies play at 10 frames a second: a frame is 4410 samples at 44.1 kHz.
constexpr std::size_t kFrameSamples = 4410;

Bytes u32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// DefineSound of 16-bit mono samples at 44.1 kHz, uncompressed: `frames` of the movie's frames, each
// at its own constant level (from -1 to 1).
Bytes levelSound(std::uint16_t id, std::vector<double> levels)
{
    Bytes samples;
    for (const double level : levels)
        for (std::size_t i = 0; i < kFrameSamples; ++i)
            append(samples, u16(static_cast<unsigned>(static_cast<std::int16_t>(std::lround(level * 32767))) &
                                0xFFFF));
    Bytes body = u16(id);
    body.push_back(3 << 4 | 3 << 2 | 1 << 1); // uncompressed little-endian, 44 kHz, 16-bit, mono
    append(body, u32(static_cast<std::uint32_t>(samples.size() / 2)));
    append(body, samples);
    return tag(14, body);
}

struct Info {
    bool stop = false, noMultiple = false, envelope = false;
    std::optional<std::uint16_t> loops;
    std::optional<std::uint32_t> in, out;
};

Info looping(std::uint16_t loops)
{
    Info i;
    i.loops = loops;
    return i;
}

Info flagged(bool stop, bool noMultiple, bool envelope)
{
    Info i;
    i.stop = stop;
    i.noMultiple = noMultiple;
    i.envelope = envelope;
    return i;
}

Info between(std::optional<std::uint32_t> in, std::optional<std::uint32_t> out, std::uint16_t loops)
{
    Info i = looping(loops);
    i.in = in;
    i.out = out;
    return i;
}

Bytes startSound(std::uint16_t id, const Info& i = {})
{
    Bytes body = u16(id);
    body.push_back(static_cast<std::uint8_t>((i.stop ? 0x20 : 0) | (i.noMultiple ? 0x10 : 0) |
                                             (i.envelope ? 0x08 : 0) | (i.loops ? 0x04 : 0) |
                                             (i.out ? 0x02 : 0) | (i.in ? 0x01 : 0)));
    if (i.in)
        append(body, u32(*i.in));
    if (i.out)
        append(body, u32(*i.out));
    if (i.loops)
        append(body, u16(*i.loops));
    if (i.envelope) {
        body.push_back(1); // one point: position, left and right levels
        append(body, u32(0));
        append(body, u16(16384));
        append(body, u16(16384));
    }
    return tag(15, body);
}

const Bytes kStopSounds = doAction(actions({op(0x09)}));

// Two sounds: 1 is one frame long at 0.25; 2 is two frames at 0.125; 3 is a frame at 0.1, then a
// frame at 0.3; 4 is a frame at 0.75.
Bytes sounds()
{
    Bytes out = levelSound(1, {0.25});
    append(out, levelSound(2, {0.125, 0.125}));
    append(out, levelSound(3, {0.1, 0.3}));
    append(out, levelSound(4, {0.75}));
    return out;
}

// A movie whose frames hold the given tags, followed by a frame that stops, so that the first
// frames play once.
Bytes movieOf(const std::vector<Bytes>& frames, bool stopAtTheEnd = true)
{
    Bytes tags = sounds();
    for (const Bytes& f : frames) {
        append(tags, f);
        append(tags, showFrame());
    }
    if (stopAtTheEnd) {
        append(tags, doAction(actions({op(0x07)})));
        append(tags, showFrame());
    }
    return movie(tags, static_cast<std::uint16_t>(frames.size() + (stopAtTheEnd ? 1 : 0)));
}

struct Track {
    render::Warnings warnings;
    std::unique_ptr<render::Movie> movie;
    std::vector<std::vector<float>> frames; // each frame's samples

    Track(const Bytes& file, std::size_t count, double frameRate = 10)
    {
        auto read = render::Movie::read(file, warnings);
        EXPECT_TRUE(read.hasValue());
        if (!read)
            return;
        movie = std::move(*read);
        render::Player player(*movie);
        render::SoundTrack track(*movie, kRate, frameRate);
        for (std::size_t f = 0; f < count; ++f) {
            player.advance();
            const std::vector<render::SoundEvent> events = player.takeSoundEvents();
            for (const render::SoundEvent& e : events)
                EXPECT_EQ(e.frame, f + 1);
            const std::span<const float> samples = track.nextFrame(events);
            frames.emplace_back(samples.begin(), samples.end());
        }
    }

    // The frame's level when it holds one throughout (left and right alike), else NaN.
    double level(std::size_t frame) const
    {
        const std::vector<float>& s = frames[frame];
        if (s.empty())
            return std::nan("");
        for (const float x : s)
            if (std::abs(x - s.front()) > 1e-6)
                return std::nan("");
        return std::round(static_cast<double>(s.front()) * 1000) / 1000;
    }

    bool warned(const std::string& part) const
    {
        for (const std::string& w : warnings.list())
            if (w.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST(SoundTrack, FramesMixTheSoundsThatTheirEventsStartAndStop)
{
    const struct {
        const char* what;
        std::vector<Bytes> frames;
        std::vector<double> levels; // each frame's
    } cases[] = {
        {"a start plays the sound once, from its frame", {{}, startSound(1), {}}, {0, 0.25, 0, 0}},
        {"loops play it as many times in all", {startSound(1, looping(3))}, {0.25, 0.25, 0.25, 0}},
        {"a loop count of 0 plays it once", {startSound(1, looping(0))}, {0.25, 0, 0}},
        {"a stop ends every instance of that sound only",
         {[] {
              Bytes b = startSound(2, looping(9));
              append(b, startSound(1, looping(9)));
              return b;
          }(),
          startSound(2, flagged(true, false, false))},
         {0.375, 0.25, 0.25}},
        {"StopSounds ends them all",
         {[] {
              Bytes b = startSound(2, looping(9));
              append(b, startSound(1, looping(9)));
              return b;
          }(),
          kStopSounds},
         {0.375, 0, 0}},
        {"a second start plays a second instance", {startSound(2), startSound(2)}, {0.125, 0.25, 0.125, 0}},
        {"no multiple: nothing starts while the sound plays",
         {startSound(2), startSound(2, flagged(false, true, false)),
          startSound(2, flagged(false, true, false))},
         {0.125, 0.125, 0.125, 0.125, 0}},
        {"an in point skips the start (in 44.1 kHz samples)",
         {startSound(3, between(4410, std::nullopt, 1))},
         {0.3, 0}},
        {"an out point ends it early", {startSound(3, between(std::nullopt, 4410, 2))}, {0.1, 0.1, 0}},
        {"voices add up and are clipped",
         {[] {
             Bytes b = startSound(4);
             append(b, startSound(4));
             return b;
         }()},
         {1.0, 0}},
        {"StopSounds in a frame's actions stops what its tags start",
         {[] {
             Bytes b = startSound(1);
             append(b, kStopSounds);
             return b;
         }()},
         {0, 0}},
    };
    for (const auto& c : cases) {
        const Track t(movieOf(c.frames), c.levels.size());
        ASSERT_EQ(t.frames.size(), c.levels.size()) << c.what;
        for (std::size_t f = 0; f < c.levels.size(); ++f) {
            EXPECT_EQ(t.frames[f].size(), kFrameSamples * 2) << c.what;
            EXPECT_DOUBLE_EQ(t.level(f), c.levels[f]) << c.what << ", frame " << f + 1;
        }
        EXPECT_TRUE(t.warnings.list().empty()) << c.what << ": " << t.warnings.list().front();
    }
}

TEST(SoundTrack, ATimelineThatLoopsAndSpritesStartTheirSoundsInTheirFrames)
{
    // The main timeline loops over two frames: the sound starts again each time round.
    const Track loop(movieOf({startSound(1), {}}, false), 5);
    EXPECT_EQ(
        (std::vector<double>{loop.level(0), loop.level(1), loop.level(2), loop.level(3), loop.level(4)}),
        (std::vector<double>{0.25, 0, 0.25, 0, 0.25}));

    // A sprite placed in frame 2 whose own first frame starts sound 1.
    Bytes sprite = u16(9);
    append(sprite, u16(1));
    append(sprite, startSound(1));
    append(sprite, showFrame());
    append(sprite, {0, 0});
    Bytes place{0x02}; // PlaceObject2 with a character
    append(place, u16(1));
    append(place, u16(9));
    Bytes placing = tag(26, place);
    Bytes tags = sounds();
    append(tags, tag(39, sprite));
    append(tags, showFrame());
    append(tags, placing);
    append(tags, doAction(actions({op(0x07)})));
    append(tags, showFrame());
    const Track nested(movie(tags, 2), 3);
    EXPECT_EQ((std::vector<double>{nested.level(0), nested.level(1), nested.level(2)}),
              (std::vector<double>{0, 0.25, 0}));
}

TEST(SoundTrack, FramesOfAFractionalLengthAddUpToTheSecond)
{
    // 11 frames a second: 4009 or 4010 samples a frame, 44100 in all.
    const Track t(movieOf({startSound(1)}), 11, 11);
    std::size_t total = 0;
    for (const auto& f : t.frames) {
        EXPECT_GE(f.size(), 4009u * 2);
        EXPECT_LE(f.size(), 4010u * 2);
        total += f.size() / 2;
    }
    EXPECT_EQ(total, 44100u);
}

TEST(SoundTrack, WhatCannotBePlayedIsAWarningNamingIt)
{
    Bytes nellymoser = u16(7);
    nellymoser.push_back(6 << 4 | 1 << 2 | 1 << 1);
    append(nellymoser, u32(100));
    append(nellymoser, Bytes(64, 0));
    const struct {
        const char* what;
        Bytes tags;
        const char* warning;
    } cases[] = {
        {"an envelope", startSound(1, flagged(false, false, true)),
         "the envelope of StartSound (sound 1) is left out"},
        {"a sound never defined", startSound(5), "StartSound names sound 5, which is never defined"},
        {"a format not decoded",
         [&] {
             Bytes b = tag(14, nellymoser);
             append(b, startSound(7));
             return b;
         }(),
         "DefineSound (character 7) is not played: Nellymoser sounds are not decoded"},
        {"a sound stream", tag(45, {0x0F, 0x0F, 0x00, 0x00}), "SoundStreamHead2 is not played"},
        {"a button's sound", tag(17, u16(3)), "DefineButtonSound is not played"},
        {"a StartSound cut short", tag(15, {0x01}), "StartSound is cut short and is not played"},
    };
    for (const auto& c : cases) {
        const Track t(movieOf({c.tags}), 2);
        EXPECT_TRUE(t.warned(c.warning))
            << c.what << ": " << (t.warnings.list().empty() ? "" : t.warnings.list().front());
    }
    // The envelope is left out, the sound plays.
    const Track enveloped(movieOf({startSound(1, flagged(false, false, true))}), 1);
    EXPECT_DOUBLE_EQ(enveloped.level(0), 0.25);
}

render::SoundDefinition definition(std::uint8_t format, int rate, bool sixteenBit, bool stereo,
                                   std::uint32_t samples, const Bytes& data)
{
    return render::SoundDefinition{1, format, rate, sixteenBit, stereo, samples, data};
}

TEST(SoundDecoder, UncompressedSamplesKeepTheirChannelsAndLevels)
{
    // Eight-bit samples are unsigned around 128; sixteen-bit ones signed, little-endian.
    const Bytes eight{128, 255, 0, 192};
    const auto e = render::decodeDefinedSound(definition(3, 11025, false, true, 2, eight));
    ASSERT_TRUE(e.hasValue()) << e.error().message;
    EXPECT_EQ(e->format.channels, 2);
    EXPECT_EQ(e->format.rate, 11025);
    EXPECT_EQ(e->samples, (std::vector<float>{0.0f, 127.0f / 128, -1.0f, 0.5f}));

    const Bytes sixteen{0x00, 0x40, 0x00, 0xC0, 0x01}; // 0.5, -0.5, and half a sample
    const auto s = render::decodeDefinedSound(definition(0, 22050, true, false, 2, sixteen));
    ASSERT_TRUE(s.hasValue());
    EXPECT_EQ(s->samples, (std::vector<float>{0.5f, -0.5f}));

    EXPECT_FALSE(render::decodeDefinedSound(definition(3, 5512, true, false, 0, {})).hasValue());
}

TEST(SoundDecoder, AdpcmCodesStepFromEachPacketsFirstSample)
{
    const struct {
        const char* what;
        bool stereo;
        std::uint32_t sampleCount;
        Bytes data;
        std::vector<int> samples; // interleaved
    } cases[] = {
        // 2-bit codes: the code size (0 = 2 bits), a first sample of 1000 and step index 0, then
        // the codes 01, 01, 10: +7+3, +9+4 (index 2), -(0+5) (index 4, step 11, then index 3).
        // Bits: 00 | 0000001111101000 | 000000 | 01 01 10 | padding, which is no sample: the
        // sample count says where the sound ends.
        {"mono", false, 4, {0x00, 0xFA, 0x00, 0x58}, {1000, 1010, 1023, 1018}},
        // Each channel's first sample and index, then their codes in turn: left 01 (+7+3), right
        // 10 (-(0+3)).
        {"stereo", true, 2, {0x00, 0xFA, 0x00, 0xFC, 0x18, 0x01, 0x80}, {1000, -1000, 1010, -1003}},
    };
    for (const auto& c : cases) {
        const auto a = render::decodeDefinedSound(definition(1, 5512, true, c.stereo, c.sampleCount, c.data));
        ASSERT_TRUE(a.hasValue()) << c.what << ": " << a.error().message;
        std::vector<int> samples;
        for (const float s : a->samples)
            samples.push_back(static_cast<int>(std::lround(s * 32768)));
        EXPECT_EQ(samples, c.samples) << c.what;
    }
}

TEST(SoundDecoder, Mp3SoundsSkipTheirDelayAndKeepTheirSampleCount)
{
    // A tone as the exporter makes a sound of it: MP3 frames with the samples to skip.
    const audio::MovieSound made =
        audio::makeMovieSound(testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 11025));
    Bytes data = u16(static_cast<unsigned>(made.seekSamples));
    append(data, made.mp3);
    const auto m = render::decodeDefinedSound(
        definition(2, made.rate, true, made.channels == 2, made.sampleCount, data));
    ASSERT_TRUE(m.hasValue()) << m.error().message;
    EXPECT_EQ(m->frames(), made.sampleCount);
    // The tone (at half level) from the first sample: no encoder's silence before it.
    double energy = 0;
    for (std::size_t i = 0; i < 500; ++i)
        energy += m->samples[i] * m->samples[i];
    EXPECT_NEAR(std::sqrt(energy / 500), 0.5 / std::sqrt(2.0), 0.05);

    const auto damaged = render::decodeDefinedSound(definition(2, 22050, true, false, 100, {0, 0, 1, 2, 3}));
    EXPECT_FALSE(damaged.hasValue());
}

} // namespace
