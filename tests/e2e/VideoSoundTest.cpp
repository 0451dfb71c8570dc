// vemo2swf --video with sound: a design whose sound actor starts a tone one second into its scene,
// made into an MP4 and a WebM video; ffprobe finds the audio stream of each format's codec, and the
// decoded sound is silent before the tone starts and after it ends and loud while it plays. A movie
// without sounds gets no audio stream.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "support/SoundFiles.h"
#include "ufos/Pobject.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNoLeakCheck = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"};

// The rate the test decodes the sound at (one channel).
constexpr int kDecodeRate = 8000;

// One scene of 2 s on a 120 × 90 stage; a sound actor plays tone.wav (half a second of a 440 Hz
// tone at half level) from 1 s.
void writeDesign(const fs::path& dir)
{
    fs::create_directories(dir / "audio");
    const std::vector<std::uint8_t> wav =
        testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 11025);
    std::ofstream(dir / "audio" / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    auto p = std::make_unique<model::Production>();
    p->setSize(120, 90);
    p->setAudioDirectory("audio");
    auto scene = std::make_unique<model::Scene>(p.get());
    scene->setName("Tone");
    scene->setDuration(2000);
    model::Scene& s = *scene;
    p->insertScene(std::move(scene), -1);
    auto sound = std::make_unique<model::ImageCycler>();
    sound->setAudio(true);
    sound->setPrefix("tone");
    sound->setCycling(false);
    auto play = std::make_unique<model::InstantScript>(model::oPlayAudio);
    play->setActor(sound.get());
    play->setFlag(1);
    play->setStart(1000);
    sound->addScript(model::kEventSceneStart, std::move(play));
    s.mainLayer()->addActor(std::move(sound));
    model::ProductionManager manager;
    manager.setProduction(std::move(p));
    ASSERT_TRUE(manager.save((dir / "tone").string(), ufos::kDesignSignature));
}

// What ffprobe says of the video's audio streams ("codec_name=aac", "sample_rate=44100", ...), one
// a line; empty when it has none.
std::string probeAudio(const fs::path& video)
{
    const e2e::Run r = e2e::runProgram("ffprobe",
                                       {"-v", "error", "-select_streams", "a", "-show_entries",
                                        "stream=codec_name,sample_rate,channels", "-of",
                                        "default=noprint_wrappers=1", video.string()},
                                       video.parent_path());
    EXPECT_EQ(r.status, 0) << "ffprobe (Debian package ffmpeg): " << r.err;
    return r.out;
}

// The video's sound decoded by ffmpeg to one channel of 16-bit samples at kDecodeRate.
std::vector<std::int16_t> decodedSound(const fs::path& video)
{
    const fs::path raw = video.string() + ".raw";
    const e2e::Run r = e2e::runProgram("ffmpeg",
                                       {"-v", "error", "-y", "-i", video.string(), "-vn", "-ac", "1", "-ar",
                                        std::to_string(kDecodeRate), "-f", "s16le", raw.string()},
                                       video.parent_path());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = e2e::slurp(raw);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The root mean square level (0 to 1) of the samples from `from` to `to` seconds.
double level(const std::vector<std::int16_t>& samples, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * kDecodeRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kDecodeRate));
    if (first >= last)
        return -1;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(last - first)) / 32768.0;
}

TEST(VideoSound, TheMoviesSoundsPlayInTheVideoAtTheirTime)
{
    const fs::path dir = e2e::scratch("video-sound");
    writeDesign(dir);
    // The scene's frame k is the movie's frame 3 + k (its first frames start the movie): the tone
    // starts at the movie's frame 28 of 25 a second, 1.08 s, and ends half a second later.
    const struct {
        const char* file;
        const char* codec;
        int rate;
    } cases[] = {
        {"tone.mp4", "aac", 44100},
        {"tone.webm", "opus", 48000},
    };
    for (const auto& c : cases) {
        const e2e::Run r = e2e::runProgram(VEMO_EXE, {"--video", "tone.vmd", "-o", c.file, "--seconds", "3"},
                                           dir, kNoLeakCheck);
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find("75 frames, 3.00 s (the longest asked), with sound, 0 warnings"),
                  std::string::npos)
            << r.err;
        const std::string probed = probeAudio(dir / c.file);
        EXPECT_NE(probed.find(std::string("codec_name=") + c.codec + "\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("sample_rate=" + std::to_string(c.rate) + "\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("channels=2\n"), std::string::npos) << probed;

        const std::vector<std::int16_t> sound = decodedSound(dir / c.file);
        EXPECT_NEAR(static_cast<double>(sound.size()) / kDecodeRate, 3.0, 0.05) << c.file;
        EXPECT_LT(level(sound, 0.0, 1.0), 0.003) << c.file << ": before the tone";
        // The tone at half level: 0.35 root mean square.
        EXPECT_NEAR(level(sound, 1.15, 1.5), 0.35, 0.05) << c.file << ": the tone";
        EXPECT_LT(level(sound, 1.7, 2.9), 0.003) << c.file << ": after the tone";

        // The same design makes the same video.
        const std::string again = std::string("again-") + c.file;
        ASSERT_EQ(e2e::runProgram(VEMO_EXE, {"-q", "--video", "tone.vmd", "-o", again, "--seconds", "3"}, dir,
                                  kNoLeakCheck)
                      .status,
                  0);
        EXPECT_TRUE(e2e::slurp(dir / again) == e2e::slurp(dir / c.file)) << c.file;
    }
}

TEST(VideoSound, AVideoFromLaterHearsASoundStartedBeforeFromWhereItHasGot)
{
    const fs::path dir = e2e::scratch("video-sound-from");
    writeDesign(dir);
    // The tone sounds from 1.08 s to 1.58 s of the movie; the video starts with frame 32 (its sound
    // from 1.24 s): the tone for its first 0.34 s, then silence to its end (frame 49, 0.72 s).
    const e2e::Run r = e2e::runProgram(
        VEMO_EXE, {"--video", "tone.vmd", "-o", "late.webm", "--from", "1300", "--to", "2000"}, dir,
        kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("18 frames, 0.72 s, with sound"), std::string::npos) << r.err;
    const std::vector<std::int16_t> sound = decodedSound(dir / "late.webm");
    EXPECT_NEAR(level(sound, 0.02, 0.3), 0.35, 0.05) << "the tone, already playing";
    EXPECT_LT(level(sound, 0.45, 0.7), 0.003) << "after the tone";
}

TEST(VideoSound, AMovieWithoutSoundsHasNoAudioStream)
{
    const fs::path dir = e2e::scratch("video-silent");
    const e2e::Run r = e2e::runProgram(
        VEMO_EXE,
        {"--video", e2e::showcase().string(), "-o", "silent.mp4", "--seconds", "1", "--scale", "0.25"}, dir,
        kNoLeakCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("with sound"), std::string::npos) << r.err;
    EXPECT_EQ(probeAudio(dir / "silent.mp4"), "");
}

} // namespace
