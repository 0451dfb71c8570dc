// The peak memory of `vemo2swf -e` on the stress designs of 0.3, 1, 3 and 10 million actor-frames:
// the exporter runs as a child process and its largest resident size is read when it ends, beside
// the size of the movie it wrote and the goal of 32 MB whatever the movie's size. The time of an
// iteration is the child's CPU time (user and system), so the benchmark also reports the whole
// command's speed, start-up included.
#include <benchmark/benchmark.h>

#include "support/ChildRun.h"
#include "support/StressFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_ExportPeakMemory(benchmark::State& state)
{
    const stress::StressSize& size = stress::benchSize(state.range(0));
    const std::string design = stress::benchDesignFile(state.range(0));
    const std::string movie = (stress::benchFolder() / "stress.swf").string();
    double peak = 0;
    for (auto _ : state) {
        const stress::ChildRun run = stress::runChild(VEMO_EXE, {"-e", design, movie});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        peak = std::max(peak, run.peakBytes);
        state.SetIterationTime(run.cpuSeconds);
    }
    const double bytes = static_cast<double>(fs::file_size(movie));
    const double actorFrames = static_cast<double>(size.actorFrames());
    state.counters["actor-frames"] = actorFrames;
    state.counters["actor-frames/s"] = benchmark::Counter(
        actorFrames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = peak / 1e6;
    state.counters["movie MB"] = bytes / 1e6;
    state.counters["goal MB"] = 32;
}
BENCHMARK(BM_ExportPeakMemory)
    ->ArgName("size")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
