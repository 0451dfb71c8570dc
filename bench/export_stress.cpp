// The end-to-end export of the stress designs (20 scenes of 200 actors that move, fade and change
// color in every frame), as `vemo2swf -e` runs it: loading the design file, playing every scene
// and writing the movie. Reports actor-frames per second of CPU time and movie bytes per
// actor-frame, for 0.3, 1 and 3 million actor-frames, beside the floor: the same placements
// computed, encoded and written by the least code that can (support/FloorMovie.h).
#include <benchmark/benchmark.h>

#include "app/Entry.h"
#include "support/FloorMovie.h"
#include "support/StressFiles.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int exportCommand(const std::string& design, const std::string& movie)
{
    std::vector<std::string> words = {"vemo2swf", "-e", design, movie};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    return app::entry(static_cast<int>(argv.size()), argv.data());
}

void BM_ExportStressDesign(benchmark::State& state)
{
    const stress::StressSize& size = stress::benchSize(state.range(0));
    const std::string design = stress::benchDesignFile(state.range(0));
    const std::string movie = (stress::benchFolder() / "stress.swf").string();
    for (auto _ : state)
        if (exportCommand(design, movie) != 0)
            state.SkipWithError("the export failed");
    const double actorFrames = static_cast<double>(size.actorFrames());
    const double bytes = static_cast<double>(fs::file_size(movie));
    state.counters["actor-frames"] = actorFrames;
    state.counters["actor-frames/s"] = benchmark::Counter(
        actorFrames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/actor-frame"] = bytes / actorFrames;
    state.counters["movie MB"] = bytes / 1e6;
}
BENCHMARK(BM_ExportStressDesign)->ArgName("size")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The floor of the same export: the same actors placed whenever they change, their values along
// their scripts' profiles (Profiles) or, the least arithmetic, along straight lines (Straight),
// written to a file.
void floorMovie(benchmark::State& state, stress::FloorMotion motion)
{
    const stress::StressSize& size = stress::benchSize(state.range(0));
    const std::string movie = (stress::benchFolder() / "floor.swf").string();
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes = stress::writeFloorStressMovie(size, motion, movie);
    const double actorFrames = static_cast<double>(size.actorFrames());
    state.counters["actor-frames"] = actorFrames;
    state.counters["actor-frames/s"] = benchmark::Counter(
        actorFrames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/actor-frame"] = static_cast<double>(bytes) / actorFrames;
    state.counters["movie MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(floorMovie, Profiles, stress::FloorMotion::Profiles)
    ->ArgName("size")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(floorMovie, Straight, stress::FloorMotion::Straight)
    ->ArgName("size")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace
