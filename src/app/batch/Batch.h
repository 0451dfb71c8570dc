// `vemo2swf --batch ...` and `vemo2swf --jobs FILE ...`: many exports, each in a worker process of
// its own (the program run as `vemo2swf -e SOURCE DEST`), several at a time, with a report.
#pragma once

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchReport.h"

#include <string>
#include <vector>

namespace app {

// Runs the batch and prints what happened. Answers the exit status: 0 when every design was
// converted or was up to date, 1 when any failed (or a job line was not understood, or the report
// could not be written), 2 for a batch that cannot be run as asked, 130 when interrupted.
// With options.html, a page beside each movie and OUTDIR/index.html are written after the exports.
int runBatch(const BatchOptions& options);

// Runs the batch the options describe; prints failures and the progress line on standard error.
// Answers the outcome, or nothing when interrupted. Throws BatchUsageError as planBatch does.
struct BatchRunResult {
    BatchOutcome outcome;
    bool interrupted = false;
};
BatchRunResult runBatchOptions(const BatchOptions& options);

} // namespace app
