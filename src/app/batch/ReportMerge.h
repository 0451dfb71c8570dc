// `vemo2swf --merge-reports R1.json R2.json ... --report ALL.json [--html -o OUTDIR]`: the reports of
// a batch's shares (each machine's `--shard K/N --report Ri.json`) joined into the report one machine
// would have written for the whole batch: the designs in the batch's order, the counts, the job lines
// not understood, the movies whose names differ only in case (across shares too). With --html, the
// pages and OUTDIR/index.html are written from it, as a batch with --html writes them.
#pragma once

#include "app/batch/BatchReport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Joins the reports of the shares of one batch. Throws std::runtime_error when a report is not a
// share's, the shares are of different splits, one is given twice or one is missing. warnings
// receives what does not stop the merge (shares that planned different batches).
BatchOutcome mergeReports(const std::vector<BatchOutcome>& shares, std::vector<std::string>& warnings);

struct MergeOptions {
    std::vector<std::filesystem::path> reports;        // the shares' reports
    std::filesystem::path report;                      // --report FILE: the whole batch's
    std::optional<std::filesystem::path> outputFolder; // -o OUTDIR, for --html
    bool html = false;
};

// Merges and prints what happened. Answers the exit status: 0 when every design of the batch was
// converted or up to date, 1 when any failed or the reports cannot be merged.
int runMergeReports(const MergeOptions& options);

} // namespace app
