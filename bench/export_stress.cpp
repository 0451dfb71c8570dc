// The end-to-end export of the stress designs (20 scenes of 200 actors that move, fade and change
// colour in every frame), as `vemo2swf -e` runs it: loading the design file, playing every scene
// and writing the movie. Reports actor-frames per second of CPU time and movie bytes per
// actor-frame, for 0.3, 1 and 3 million actor-frames.
#include <benchmark/benchmark.h>

#include "app/Entry.h"
#include "support/StressDesign.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this process's own for the design files and movies, removed at exit.
const fs::path& workFolder()
{
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("vemo_bench_export_" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

const stress::StressSize& sizeFor(std::int64_t index)
{
    static const stress::StressSize sizes[] = {stress::kStress300k, stress::kStress1M, stress::kStress3M};
    return sizes[index];
}

// The design file of a size, written once.
std::string designFile(std::int64_t index)
{
    static std::map<std::int64_t, std::string> files;
    auto& file = files[index];
    if (file.empty()) {
        file = (workFolder() / ("stress" + std::to_string(index) + ".vmd")).string();
        stress::writeStressDesign(sizeFor(index), file);
    }
    return file;
}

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
    const stress::StressSize& size = sizeFor(state.range(0));
    const std::string design = designFile(state.range(0));
    const std::string movie = (workFolder() / "stress.swf").string();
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

} // namespace
