// What a video costs beside what FFmpeg's encoder alone costs for the same pictures, in one run:
//
// - BM_EncodeRawFrames, the anchor: the example's frames, drawn at its stage size before the timing
//   starts and kept as RGBA pictures, encoded by the program's VideoEncoder, which is FFmpeg's own
//   path for raw frames and nothing more: swscale's RGBA to YUV 4:2:0 conversion, then libavcodec's
//   libx264 encoder at FFmpeg's defaults (preset medium, crf 23), muxed into an MP4 file. It is what
//   `ffmpeg -f rawvideo -pix_fmt rgba -i - -c:v libx264 out.mp4` does with the same pictures, without
//   a pipe and a second process in between, so it is the encoder's work exactly as --video asks for it.
// - BM_DrawVideoFrames: the same frames played and drawn by the renderer (goal: at most 1 x the anchor).
// - BM_VideoCommand/example: the whole `vemo2swf --video` of the example as a child process: start-up,
//   loading, the movie made in memory, every frame drawn and encoded (goal: at most 2 x the anchor).
// - BM_VideoCommand/stress 10 s and stress 60 s: a long movie (the stress design of 0.3 M
//   actor-frames, 640 x 480, 25 frames a second) cut at 10 and at 60 seconds: whether the child's
//   peak memory grows with the video's length (it would if frames were kept).
// Neither the example nor the stress design starts a sound, so their videos have no sound stream: the
// anchor, pictures only, is the same work.
//
// Every time is CPU time (user and system, all threads: libx264 encodes on several), the
// benchmark process's own for the first two and the child's from wait4 for the others, so that
// the figures do not depend on what else the machine runs. "x anchor" is a benchmark's time per
// frame over the anchor's in the same run (shown for the example's frames, when the anchor ran);
// "peak MB" the child's largest resident size (support/ChildRun.h); "frame list MB" what the
// video's frames would take if they were all kept.
#include <benchmark/benchmark.h>

#include "app/render/MovieSource.h"
#include "app/render/VideoEncoder.h"
#include "render/Movie.h"
#include "render/Player.h"
#include "render/Renderer.h"
#include "support/ChildRun.h"
#include "support/StressFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// As --video: the rate of a movie that gives none, and its longest video by default.
constexpr double kRateOfNoRate = 12;
constexpr double kDefaultSeconds = 60;
constexpr double kBytesPerMegabyte = 1e6;
constexpr int kBytesPerPixel = 4;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_video_export: %s\n", what.c_str());
    std::exit(1);
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A source read as --video reads it (the movie made in memory), with the size and length of its video.
struct VideoSource {
    std::vector<std::uint8_t> bytes; // what the movie was read from (a move keeps them where they are)
    std::unique_ptr<render::Movie> movie;
    int width = 0, height = 0;
    double rate = 0;
    std::uint64_t mostFrames = 0;

    render::StageView view() const { return render::fitStage(movie->header().stage, width, height); }
};

int evenSize(int pixels)
{
    return std::max(2, pixels - pixels % 2);
}

std::vector<std::uint8_t> movieBytes(const std::string& source)
{
    // Loading a design makes its folder the current one.
    const fs::path here = fs::current_path();
    try {
        std::vector<std::uint8_t> bytes = app::movieBytes(source);
        fs::current_path(here);
        return bytes;
    } catch (const app::RenderFailure& e) {
        fail("cannot make the movie of " + source + ": " + e.what());
    }
}

VideoSource readSource(const std::string& source, double seconds)
{
    VideoSource s;
    s.bytes = movieBytes(source);
    render::Warnings warnings;
    render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(s.bytes, warnings);
    if (!movie)
        fail("cannot read the movie of " + source + ": " + movie.error().message);
    s.movie = std::move(*movie);
    const auto [width, height] = app::pictureSize(app::PictureSize{}, s.movie->header().stage);
    s.width = evenSize(width);
    s.height = evenSize(height);
    s.rate = s.movie->header().frameRate > 0 ? s.movie->header().frameRate : kRateOfNoRate;
    s.mostFrames = static_cast<std::uint64_t>(std::max(1.0, std::floor(seconds * s.rate + 1e-9)));
    return s;
}

// Plays the frames --video would encode, calling `frame` after each advance; answers their number.
template <class Frame>
std::uint64_t playVideo(const VideoSource& source, Frame&& frame)
{
    render::Player player(*source.movie);
    bool ended = false;
    while (player.framesShown() < source.mostFrames && !ended) {
        player.advance();
        frame(player);
        ended = player.waitsForAClick();
    }
    return player.framesShown();
}

const VideoSource& example()
{
    static const VideoSource source = readSource(VEMO_SHOWCASE, kDefaultSeconds);
    return source;
}

// The example's frames as the renderer draws them, made once before any timing.
const std::vector<render::Picture>& exampleFrames()
{
    static const std::vector<render::Picture> frames = [] {
        std::vector<render::Picture> pictures;
        render::Renderer renderer(*example().movie);
        const render::StageView view = example().view();
        playVideo(example(),
                  [&](const render::Player& player) { pictures.push_back(renderer.draw(player, view)); });
        return pictures;
    }();
    return frames;
}

// The anchor's CPU seconds per frame, once it has run.
std::optional<double> anchorSecondsPerFrame;

// `sameFrames`: the frames are the anchor's (the example's at its stage size), so that "x anchor" means
// something.
void reportFrames(benchmark::State& state, std::uint64_t frames, double seconds, bool sameFrames = true)
{
    const auto all = static_cast<double>(frames) * static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames/s"] = seconds > 0 ? all / seconds : 0;
    if (sameFrames && anchorSecondsPerFrame && all > 0)
        state.counters["x anchor"] = seconds / all / *anchorSecondsPerFrame;
}

void BM_EncodeRawFrames(benchmark::State& state)
{
    const std::vector<render::Picture>& frames = exampleFrames();
    const std::string output = (stress::benchFolder() / "anchor.mp4").string();
    double total = 0;
    for (auto _ : state) {
        const double start = processCpuSeconds();
        std::FILE* file = std::fopen(output.c_str(), "wb");
        if (!file) {
            state.SkipWithError(("cannot write " + output).c_str());
            return;
        }
        try {
            app::VideoEncoder encoder(file, app::VideoFormat::Mp4, example().width, example().height,
                                      example().rate);
            for (const render::Picture& picture : frames)
                encoder.addFrame(picture.rgba.data());
            encoder.finish();
        } catch (const app::VideoError& e) {
            std::fclose(file);
            state.SkipWithError(e.what());
            return;
        }
        std::fclose(file);
        const double seconds = processCpuSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportFrames(state, frames.size(), total);
    anchorSecondsPerFrame =
        total / static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
}

void BM_DrawVideoFrames(benchmark::State& state)
{
    const VideoSource& source = example();
    const render::StageView view = source.view();
    std::uint64_t frames = 0;
    double total = 0;
    for (auto _ : state) {
        const double start = processCpuSeconds();
        render::Renderer renderer(*source.movie);
        frames = playVideo(source, [&](const render::Player& player) {
            benchmark::DoNotOptimize(renderer.draw(player, view).rgba.data());
        });
        const double seconds = processCpuSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportFrames(state, frames, total);
}

struct VideoCase {
    const char* label;
    bool stress; // else the example
    double seconds;
};

const VideoCase kCases[] = {
    {"example", false, kDefaultSeconds},
    {"stress 10 s", true, 10},
    {"stress 60 s", true, kDefaultSeconds},
};

void BM_VideoCommand(benchmark::State& state)
{
    const VideoCase& c = kCases[state.range(0)];
    state.SetLabel(c.label);
    const std::string design = c.stress ? stress::benchDesignFile(0) : VEMO_SHOWCASE;
    const VideoSource source = readSource(design, c.seconds);
    const std::uint64_t frames = playVideo(source, [](const render::Player&) {});
    const std::string output = (stress::benchFolder() / "video.mp4").string();
    const std::string seconds = std::to_string(c.seconds);
    double total = 0, peak = 0;
    for (auto _ : state) {
        const stress::ChildRun run =
            stress::runChild(VEMO_EXE, {"-q", "--video", design, "-o", output, "--seconds", seconds});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        total += run.cpuSeconds;
        peak = std::max(peak, run.peakBytes);
    }
    reportFrames(state, frames, total, !c.stress);
    state.counters["peak MB"] = peak / kBytesPerMegabyte;
    state.counters["frame list MB"] =
        static_cast<double>(frames) * source.width * source.height * kBytesPerPixel / kBytesPerMegabyte;
}

} // namespace

BENCHMARK(BM_EncodeRawFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawVideoFrames)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoCommand)
    ->ArgName("case")
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoCommand)
    ->ArgName("case")
    ->DenseRange(1, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
