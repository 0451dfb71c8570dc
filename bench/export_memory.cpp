// The peak memory of `vemo2swf -e` on the stress designs: the exporter runs as a child process and
// its largest resident size is read when it ends, beside the size of the movie it wrote and the
// limit of 1.5 × the movie's size + 32 MB. The time of an iteration is the child's CPU time
// (user and system), so the benchmark also reports the whole command's speed, start-up included.
#include <benchmark/benchmark.h>

#include "support/StressFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    bool ok = false;
    std::string error;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs the exporter on `design` and waits for it; its standard output and error go to /dev/null.
ChildRun runExporter(const std::string& design, const std::string& movie)
{
    ChildRun run;
    const pid_t child = ::fork();
    if (child < 0) {
        run.error = std::string("fork: ") + std::strerror(errno);
        return run;
    }
    if (child == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr)
            ::_exit(126);
        ::execl(VEMO_EXE, VEMO_EXE, "-e", design.c_str(), movie.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) {
        run.error = std::string("wait4: ") + std::strerror(errno);
        return run;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = "the exporter failed (status " + std::to_string(status) + ")";
        return run;
    }
    run.ok = true;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
    return run;
}

void BM_ExportPeakMemory(benchmark::State& state)
{
    const stress::StressSize& size = stress::benchSize(state.range(0));
    const std::string design = stress::benchDesignFile(state.range(0));
    const std::string movie = (stress::benchFolder() / "stress.swf").string();
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runExporter(design, movie);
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
    state.counters["limit MB"] = (1.5 * bytes + 32e6) / 1e6;
}
BENCHMARK(BM_ExportPeakMemory)
    ->ArgName("size")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
