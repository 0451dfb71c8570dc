// Sounds made ready for the mixer (resampled, mono made stereo) and the mixer's voices at their
// edges: a voice that plays past the stretch asked for goes on in the next one, and one with nothing
// to play is never started.
#include <gtest/gtest.h>

#include "audio/Mixer.h"

#include <cmath>

namespace {

TEST(Mixer, SoundsAreResampledAndMonoGoesToBothChannels)
{
    audio::Pcm mono;
    mono.format = audio::PcmFormat{22050, 1};
    for (int i = 0; i < 2205; ++i)
        mono.samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * 441 * i / 22050.0)));
    const audio::MixSound sound = audio::toMixSound(mono, 44100);
    ASSERT_EQ(sound.frames(), 4410u);
    double energy = 0;
    for (std::size_t f = 0; f < sound.frames(); ++f) {
        EXPECT_FLOAT_EQ(sound.samples[f * 2], sound.samples[f * 2 + 1]);
        energy += sound.samples[f * 2] * sound.samples[f * 2];
    }
    EXPECT_NEAR(std::sqrt(energy / 4410), 0.5 / std::sqrt(2.0), 0.01);

    audio::Pcm stereo;
    stereo.format = audio::PcmFormat{44100, 2};
    stereo.samples = {0.1f, -0.2f, 0.3f, -0.4f};
    EXPECT_EQ(audio::toMixSound(stereo, 44100).samples, stereo.samples);
}

TEST(Mixer, VoicesGoOnAcrossStretchesAndEndWhereTheirSoundEnds)
{
    auto sound = std::make_shared<audio::MixSound>();
    sound->samples = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    audio::Mixer mixer;
    mixer.start({.key = 1, .sound = sound, .from = 1, .to = std::nullopt, .times = 2});
    mixer.start({.key = 2, .sound = sound, .from = 3, .to = std::nullopt, .times = 1}); // nothing to play
    EXPECT_TRUE(mixer.playing(1));
    EXPECT_FALSE(mixer.playing(2));
    std::vector<float> out(6);
    mixer.mix(out);
    EXPECT_EQ(out, (std::vector<float>{0.2f, 0.2f, 0.3f, 0.3f, 0.2f, 0.2f}));
    mixer.mix(out);
    EXPECT_EQ(out, (std::vector<float>{0.3f, 0.3f, 0, 0, 0, 0}));
    EXPECT_TRUE(mixer.silent());
}

} // namespace
