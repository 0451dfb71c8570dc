/*
 * Gives the benchmarks their design files: benchFolder makes one temporary folder per process and
 * removes it at exit, and benchDesignFile writes each size's design there once.
 */
#include "support/StressFiles.h"

#include <map>
#include <system_error>
#include <unistd.h>

namespace stress {

const StressSize& benchSize(std::int64_t index)
{
    static const StressSize sizes[] = {kStress300k, kStress1M, kStress3M, kStress10M};
    return sizes[index];
}

const std::filesystem::path& benchFolder()
{
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vemo_bench_" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Made on the first call; its destructor removes the folder and everything in it when the
    // process ends.
    static const Folder folder;
    return folder.path;
}

std::string benchDesignFile(std::int64_t index)
{
    static std::map<std::int64_t, std::string> files;
    std::string& file = files[index];
    // An empty entry means this index has not been written in this process yet.
    if (file.empty()) {
        file = (benchFolder() / ("stress" + std::to_string(index) + ".vmd")).string();
        writeStressDesign(benchSize(index), file);
    }
    return file;
}

} // namespace stress
