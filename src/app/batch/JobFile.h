// Job files: one export per line, written as the single-file command line's tail,
//   -e "source path" "destination path"
// so that existing batch scripts can be turned into one batch. Blank lines and lines whose first
// non-blank character is '#' are skipped.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace app {

struct Job {
    std::filesystem::path source;
    std::filesystem::path destination;
    int line = 0; // 1-based line of the job file
};

// A line that is not an export, with the reason as the user reads it.
struct JobFileProblem {
    int line = 0;
    std::string message;
};

struct JobList {
    std::vector<Job> jobs;
    std::vector<JobFileProblem> problems;
};

// Reads the lines of in. Relative paths are taken from folder (the job file's folder). A UTF-8 byte
// order mark at the start, as Windows editors write it, is ignored.
JobList readJobs(std::istream& in, const std::filesystem::path& folder);

// Reads the job file at path; throws std::runtime_error naming the file when it cannot be read.
JobList readJobFile(const std::filesystem::path& path);

} // namespace app
