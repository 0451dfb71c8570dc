// The outcome of a batch and the report written from it: a JSON document with a "designs" array
// (one entry a line, in the batch's order), a "summary" of counts per status, the job lines that
// were not run, the movies whose names differ only in case, whether the batch was interrupted, the
// share of a sharded batch, and the batch's time; and a short summary for the terminal.
//
// Names are written as they are when they are valid UTF-8. A name that is not (a Windows-1252 name
// from an old disk) is written with each stray byte as \xNN, and its exact bytes are given beside it
// in "sourceBytes" / "destinationBytes", percent-encoded (every byte outside printable ASCII, and
// '%', as %XX): reversible with any URL decoder. Warnings and errors show stray bytes as \xNN.
#pragma once

#include "app/batch/Shard.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

enum class BatchStatus { Ok, Warnings, Failed, Timeout, Crashed, Skipped };
constexpr std::array kBatchStatuses = {BatchStatus::Ok,      BatchStatus::Warnings, BatchStatus::Failed,
                                       BatchStatus::Timeout, BatchStatus::Crashed,  BatchStatus::Skipped};

// "ok", "warnings", "failed", "timeout", "crashed", "skipped": the names the report uses.
const char* statusName(BatchStatus status);
std::optional<BatchStatus> statusNamed(const std::string& name);

// One design of a batch. The fields are named as the report's keys.
struct BatchEntry {
    std::string source;      // the design file's path, as its bytes
    std::string destination; // the movie's
    BatchStatus status = BatchStatus::Failed;
    std::vector<std::string> warnings;  // as printed, after `vemo2swf: warning: `
    std::string error;                  // as printed, after `vemo2swf: ` ("" unless the design failed)
    std::optional<std::uint64_t> bytes; // the movie's size (a skipped design: the existing movie's)
    std::optional<std::int64_t> scenes; // as the worker said (a skipped design: as the last report said)
    std::optional<std::int64_t> frames;
    double seconds = 0;       // time taken by the worker
    std::size_t position = 0; // the design's place in the whole batch (the same in every shard)
};

// A line of a job file that was not run.
struct JobLineProblem {
    std::string file;
    int line = 0;
    std::string error;
    bool operator==(const JobLineProblem&) const = default;
};

// Two movies whose paths differ only in letter case: one would replace the other on a file system
// that ignores case (Windows, macOS).
struct CaseCollision {
    std::string first;
    std::string second;
    bool operator==(const CaseCollision&) const = default;
};

// The share of a sharded batch, and what identifies the whole batch it is a share of.
struct ShardReport {
    Shard shard;
    std::size_t designs = 0; // designs of the whole batch
    std::string plan;        // a fingerprint of the whole batch's designs and movies
};

using StatusCounts = std::array<std::size_t, kBatchStatuses.size()>;

// Everything but the designs, written after them.
struct ReportTail {
    StatusCounts counts{};
    std::vector<JobLineProblem> badJobLines;
    std::vector<CaseCollision> caseCollisions;
    bool interrupted = false;
    std::optional<ShardReport> shard;
    std::optional<int> mergedShards; // a report merged from this many shards
    double seconds = 0;              // wall time of the whole batch
};

struct BatchOutcome {
    std::vector<BatchEntry> designs;
    ReportTail tail;
};

StatusCounts countStatuses(const std::vector<BatchEntry>& designs);
std::size_t failures(const StatusCounts& counts); // failed, timed out and crashed

// Whether the batch's exit status is 0: every design converted or skipped, no bad job line, not
// interrupted.
bool batchSucceeded(const ReportTail& tail);

// One entry as the report holds it (position only in a sharded batch's report), and back.
nlohmann::ordered_json entryJson(const BatchEntry& entry, bool withPosition);
std::optional<BatchEntry> entryFromJson(const nlohmann::json& json);

// The JSON form of a name: itself when it is valid UTF-8, else with \xNN for stray bytes; and the
// percent-encoded bytes, and back.
std::string percentEncoded(std::string_view bytes);
std::optional<std::string> percentDecoded(std::string_view text);

// The entries of a batch as they are settled, kept in a file of their own (not in memory) in the
// batch's order, and written into the report at the end.
class ReportEntries {
public:
    ReportEntries(); // throws std::runtime_error when no temporary file can be made
    ~ReportEntries();
    ReportEntries(const ReportEntries&) = delete;
    ReportEntries& operator=(const ReportEntries&) = delete;

    void add(const BatchEntry& entry, bool withPosition);
    std::size_t size() const { return size_; }
    // Calls each with every entry, in order.
    void forEach(const std::function<void(BatchEntry&&)>& each) const;
    // Writes the report to path whole or not at all (platform::replaceFile). Throws
    // platform::FileWriteError naming the file and the system's reason.
    void writeReport(const std::filesystem::path& path, const ReportTail& tail) const;

private:
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;
};

// The report of an outcome held in memory (a merge), written the same way.
void writeReport(const BatchOutcome& outcome, const std::filesystem::path& path);

// Reads a report written by this program (any JSON formatting). Throws std::runtime_error naming
// the file and what is wrong.
BatchOutcome readReport(const std::filesystem::path& path);

// What an earlier report said of designs, for those a re-run skips as up to date: their scenes,
// frames and warnings. Read one entry at a time (each entry is one line of a report), keeping only
// these few facts.
class EarlierFacts {
public:
    struct Facts {
        std::optional<std::int64_t> scenes;
        std::optional<std::int64_t> frames;
        std::vector<std::string> warnings;
    };
    // Reads path when it is a report; nothing when it is missing or is not one.
    void read(const std::filesystem::path& path);
    // The facts of the design and movie, when an earlier report had them.
    const Facts* find(const std::string& source, const std::string& destination) const;

private:
    std::unordered_map<std::uint64_t, Facts> facts_;
};

// The few lines printed at the end.
std::vector<std::string> summaryLines(const ReportTail& tail);

} // namespace app
