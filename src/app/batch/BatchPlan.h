// What a batch will do: the designs found in the sources and the job files, each with its movie,
// in a compact form (the names wait in a temporary file, not in memory, so that a job file of
// 100,000 lines costs some bytes a design); and, when a design's turn comes, the checks that
// settle it before any worker sees it (refused, or up to date).
#pragma once

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchReport.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BatchTask {
    BatchEntry entry; // source and destination as absolute paths, position; status and error when settled
    bool run = true;  // false: settled already (skipped, or refused with the error given)
    std::size_t index = 0; // among the designs of this share
};

class BatchPlan {
public:
    BatchPlan();

    // The designs of this machine's share, in the batch's order.
    std::size_t size() const { return designs_.size(); }
    // The design at index with its names and what planning found (an earlier design that writes the
    // same movie), and the checks of its turn made (prepare: see planBatch).
    BatchTask prepare(std::size_t index);
    // The same without the checks of the file system (a design refused already still says so).
    BatchTask task(std::size_t index) const;

    // The whole batch, before it was shared among machines: its designs, and a fingerprint of their
    // movies' paths (relative to the output folder) that every share computes alike.
    std::size_t wholeSize() const { return wholeSize_; }
    std::string fingerprint() const;

    std::vector<JobLineProblem> badJobLines;
    // Movies of this share whose paths differ only in letter case.
    std::vector<CaseCollision> caseCollisions;
    // A design, movie or job file of the batch that the report (options.report) would replace.
    std::optional<std::string> reportClash;

private:
    friend class Planner;
    struct Design {
        std::uint64_t offset = 0; // of "SOURCE\0DESTINATION\0" in the name store
        std::uint32_t length = 0;
        std::uint32_t position = 0;      // in the whole batch
        std::uint32_t claimedBy = kNone; // the earlier design of this share that writes the same movie
        bool confined = false;           // the movie must stay in the output folder
        static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    };
    std::pair<std::string, std::string> names(const Design& design) const;
    bool isUpToDate(const std::string& design, const std::string& movie);

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> store_;
    std::uint64_t stored_ = 0;
    std::vector<Design> designs_;
    std::size_t wholeSize_ = 0;
    std::uint64_t fingerprint_ = 0;
    std::filesystem::path outputResolved_;
    bool force_ = false;
    bool thumbnails_ = false;
    std::map<std::string, std::int64_t> newestPicture_; // by picture folder
};

// Plans the batch of the options:
// - The designs of the sources: files named .vmd or .vmx in any case; folders searched recursively,
//   in name order, without following links to folders and without entering the output folder. Each
//   gives the movie at the same path relative to its source folder in the output folder. A file of
//   a design's name that is not a regular file (a FIFO, a device) is listed too, and refused.
// - The jobs of the job files; their relative paths are taken from the job file's folder. With an
//   output folder, their movies must stay in it too.
// - With a shard, only the designs whose movie path (relative to the output folder; for a job line,
//   the destination as written) falls to it.
// - The same design with the same movie named twice (a folder given twice) is one design. A movie
//   already claimed by an earlier design is refused.
// The checks of a design's turn (prepare): refused, a source that is not a regular file, a movie
// that is named as a design file, leads outside the output folder or is not a regular file; skipped
// unless options.force, a movie that is up to date (isUpToDate).
// Throws BatchUsageError for a source that is neither a design file nor a folder, and for a job file
// that cannot be read.
BatchPlan planBatch(const BatchOptions& options);

// The newest of a file's modification and change times, in nanoseconds; nothing when it cannot be
// read. The change time moves whenever a file is written, restored (cp -p, tar, rsync -a) or renamed,
// and cannot be set back, so it catches a file whose modification time was.
std::optional<std::int64_t> lastChange(const std::filesystem::path& file);

// Whether the movie is newer (by its modification time) than the design and its pictures: than the
// last change of the design file and of every file in the "images" folder beside it (recursively),
// the pictures' folder of a production.
bool isUpToDate(const std::filesystem::path& design, const std::filesystem::path& movie);

} // namespace app
