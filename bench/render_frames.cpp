// Drawing the example's frames at its stage size (480 x 320): the movie exported in memory once,
// then every frame of its playback played and drawn, in frames per second of CPU time. "play only"
// is the player without drawing, to tell the two apart.
#include <benchmark/benchmark.h>

#include "render/Movie.h"
#include "render/Player.h"
#include "render/Renderer.h"
#include "swf/SwfProductionManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The example's frames from the start to its last scene's stop.
constexpr std::uint64_t kFrames = 172;

const std::vector<std::uint8_t>& showcaseMovie()
{
    static const std::vector<std::uint8_t> movie = [] {
        const std::filesystem::path here = std::filesystem::current_path();
        swf::SwfProductionManager manager;
        manager.setPath(VEMO_SHOWCASE);
        const bool loaded = static_cast<bool>(manager.open());
        std::vector<std::uint8_t> bytes = loaded ? manager.exportSwfBytes() : std::vector<std::uint8_t>{};
        std::filesystem::current_path(here);
        if (bytes.empty()) {
            std::fprintf(stderr, "bench_render_frames: cannot export %s\n", VEMO_SHOWCASE);
            std::exit(1);
        }
        return bytes;
    }();
    return movie;
}

void renderFrames(benchmark::State& state, bool draw)
{
    render::Warnings warnings;
    render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read(showcaseMovie(), warnings);
    if (!movie) {
        state.SkipWithError(movie.error().message.c_str());
        return;
    }
    const render::StageView view = render::fitStage((*movie)->header().stage, 480, 320);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        render::Player player(**movie);
        render::Renderer renderer(**movie);
        while (player.framesShown() < kFrames) {
            player.advance();
            if (draw)
                benchmark::DoNotOptimize(renderer.draw(player, view).rgba.data());
        }
        frames += kFrames;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_DrawExampleFrames(benchmark::State& state)
{
    renderFrames(state, true);
}

void BM_PlayExampleFramesOnly(benchmark::State& state)
{
    renderFrames(state, false);
}

} // namespace

BENCHMARK(BM_DrawExampleFrames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlayExampleFramesOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
