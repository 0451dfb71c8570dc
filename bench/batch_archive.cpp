// A batch over an archive of small designs: the bundled example copied 1,000 times (with its
// pictures), converted by `vemo2swf --batch` with one and with two workers, beside the anchors of the
// same run: a shell loop of `vemo2swf -e` over the same designs, and a shell loop of `cp` (what a
// batch costs at the least: reading each design and writing a file). Each reports designs per second
// of wall time (items_per_second); every run starts from an empty output folder.
//
// VEMO_BENCH_PROGRAM names another build of the program to measure (an older one, for a before and
// after); VEMO_BENCH_DESIGNS another number of copies.
#include <benchmark/benchmark.h>

#include "support/StressFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string program()
{
    const char* other = std::getenv("VEMO_BENCH_PROGRAM");
    return other && *other ? other : VEMO_EXE;
}

int designs()
{
    const char* count = std::getenv("VEMO_BENCH_DESIGNS");
    return count && std::atoi(count) > 0 ? std::atoi(count) : 1000;
}

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The archive, made once: N copies of the example beside one picture folder.
const fs::path& archive()
{
    static const fs::path folder = [] {
        const fs::path a = stress::benchFolder() / "archive";
        const fs::path example = fs::path(VEMO_SOURCE_DIR) / "examples";
        fs::create_directories(a);
        fs::copy(example / "images", a / "images", fs::copy_options::recursive);
        for (int i = 0; i < designs(); ++i)
            fs::copy_file(example / "showcase.vmd", a / ("show" + std::to_string(i) + ".vmd"));
        return a;
    }();
    return folder;
}

fs::path freshOutput()
{
    const fs::path out = stress::benchFolder() / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    return out;
}

// Runs a shell command per iteration from a fresh output folder; its output goes to /dev/null.
void runEach(benchmark::State& state, const std::string& command)
{
    archive();
    for (auto _ : state) {
        state.PauseTiming();
        freshOutput();
        state.ResumeTiming();
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * designs());
}

void BM_CopyLoop(benchmark::State& state)
{
    runEach(state, "cd " + quoted(archive().string()) + " && for f in *.vmd; do cp \"$f\" " +
                       quoted((stress::benchFolder() / "out").string()) + "/\"${f%.vmd}.swf\"; done");
}

void BM_ExportLoop(benchmark::State& state)
{
    runEach(state, "cd " + quoted(archive().string()) + " && for f in *.vmd; do " + quoted(program()) +
                       " -q -e \"$f\" " + quoted((stress::benchFolder() / "out").string()) +
                       "/\"${f%.vmd}.swf\"; done");
}

void BM_Batch(benchmark::State& state)
{
    runEach(state, quoted(program()) + " -q --batch " + quoted(archive().string()) + " -o " +
                       quoted((stress::benchFolder() / "out").string()) + " -j " +
                       std::to_string(state.range(0)));
}

BENCHMARK(BM_CopyLoop)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportLoop)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch)->ArgName("j")->Arg(1)->Arg(2)->UseRealTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

} // namespace
