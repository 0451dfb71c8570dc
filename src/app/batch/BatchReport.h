// The outcome of a batch: one entry per design, and the report written from them (a JSON document
// with a "designs" array and a "summary" of counts per status; a short summary for the terminal).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

enum class BatchStatus { Ok, Warnings, Failed, Timeout, Crashed, Skipped };
constexpr std::array kBatchStatuses = {BatchStatus::Ok,      BatchStatus::Warnings, BatchStatus::Failed,
                                       BatchStatus::Timeout, BatchStatus::Crashed,  BatchStatus::Skipped};

// "ok", "warnings", "failed", "timeout", "crashed", "skipped": the names the report uses.
const char* statusName(BatchStatus status);

// One design of a batch. The fields are named as the report's keys.
struct BatchEntry {
    std::string source;
    std::string destination;
    BatchStatus status = BatchStatus::Failed;
    std::vector<std::string> warnings;  // as printed, after `vemo2swf: warning: `
    std::string error;                  // as printed, after `vemo2swf: ` ("" unless the design failed)
    std::optional<std::uint64_t> bytes; // the movie's size (a skipped design: the existing movie's)
    std::optional<int> scenes;          // as the worker said (unknown for a skipped design)
    std::optional<int> frames;
    double seconds = 0; // time taken by the worker
};

// A line of a job file that was not run.
struct JobLineProblem {
    std::string file;
    int line = 0;
    std::string error;
};

struct BatchOutcome {
    std::vector<BatchEntry> designs;
    std::vector<JobLineProblem> badJobLines;
    double seconds = 0; // wall time of the whole batch
};

// Counts per status, in the order of kBatchStatuses.
std::array<int, kBatchStatuses.size()> countStatuses(const std::vector<BatchEntry>& designs);

// Whether the batch's exit status is 0: every design converted or skipped, and no bad job line.
bool batchSucceeded(const BatchOutcome& outcome);

nlohmann::ordered_json reportJson(const BatchOutcome& outcome);

// The few lines printed at the end.
std::vector<std::string> summaryLines(const BatchOutcome& outcome);

// Writes the JSON report to path whole or not at all (platform::replaceFile: a link at path is
// written through, an existing report keeps its permission bits). Throws platform::FileWriteError,
// a std::runtime_error naming the file and the system's reason.
void writeReport(const BatchOutcome& outcome, const std::filesystem::path& path);

} // namespace app
