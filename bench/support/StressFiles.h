// The stress designs of the benchmarks as files, in a folder of the process's own that is removed
// when the process ends. Sizes are numbered as the benchmarks' arguments: 0 is 0.3 M actor-frames,
// 1 is 1 M, 2 is 3 M, 3 is 10 M.
#pragma once

#include "support/StressDesign.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace stress {

const StressSize& benchSize(std::int64_t index);

// The process's folder for design files and movies.
const std::filesystem::path& benchFolder();

// The design file of a size, written on first use.
std::string benchDesignFile(std::int64_t index);

} // namespace stress
