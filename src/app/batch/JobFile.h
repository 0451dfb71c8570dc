// Job files: one export per line, written as the single-file command line's tail,
//   -e "source path" "destination path"
// so that existing batch scripts can be turned into one batch. Blank lines and lines whose first
// non-blank character is '#' are skipped. The file is read as a stream, line by line: what it holds
// is handed on as it is read, and its size and the length of its lines are bounded, so that a file
// that never ends (--jobs /dev/zero) is refused instead of filling the memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>

namespace app {

// The longest line and the largest file read (a job line holds two paths).
constexpr std::size_t kMaxJobLine = 64u << 10;
constexpr std::uint64_t kMaxJobFile = std::uint64_t{1} << 30;

// A job line: the paths as written on it.
struct Job {
    int line = 0; // 1-based line of the job file
    std::string source;
    std::string destination;
};

// A line that is not an export, with the reason as the user reads it.
struct JobFileProblem {
    int line = 0;
    std::string message;
};

// The job file cannot be read, or is not one (a line or the whole larger than the bounds).
class JobFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using JobHandler = std::function<void(Job&& job)>;
using JobProblemHandler = std::function<void(JobFileProblem&& problem)>;

// Reads the lines of in, handing each job and each line that is not one on, in order. A UTF-8 byte
// order mark at the start, as Windows editors write it, is ignored; a line that holds a NUL byte is
// not a job. name is the file's name in the messages of JobFileError.
void readJobs(std::istream& in, const std::string& name, const JobHandler& onJob,
              const JobProblemHandler& onProblem);

// Reads the job file at path; throws JobFileError naming the file when it cannot be read.
void readJobFile(const std::filesystem::path& path, const JobHandler& onJob,
                 const JobProblemHandler& onProblem);

} // namespace app
