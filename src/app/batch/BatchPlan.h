// What a batch will do: the designs found in the sources and the job files, each with its
// destination, and those settled before any worker runs (up to date, or refused).
#pragma once

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchReport.h"

#include <filesystem>
#include <vector>

namespace app {

struct BatchTask {
    BatchEntry entry;            // source and destination as absolute paths; status and error when settled
    bool run = true;             // false: settled already (skipped, or refused with the error given)
    bool inOutputFolder = false; // a design of a SOURCE, whose movie must stay in the output folder
};

struct BatchPlan {
    std::vector<BatchTask> tasks;
    std::vector<JobLineProblem> badJobLines;
};

// The designs of the sources (files named .vmd or .vmx in any case; folders searched recursively,
// in name order, without following links to folders and without entering the output folder), each
// with the movie at the same path relative to its source folder in the output folder, and the jobs
// of the job files. Refused: a destination outside the output folder, a destination that is a
// source of the batch, is named as a design file or is not a regular file, a destination already claimed by
// an earlier design. Skipped unless force: a design whose movie is up to date (isUpToDate). Throws
// BatchUsageError for a source that is neither a design file nor a folder, and for a job file that cannot be
// read.
BatchPlan planBatch(const BatchOptions& options);

// Whether the movie is newer than the design and its pictures: than the design file and than every
// file in the "images" folder beside it (recursively), the pictures' folder of a production.
bool isUpToDate(const std::filesystem::path& design, const std::filesystem::path& movie);

} // namespace app
