// `vemo2swf --batch ...` and `vemo2swf --jobs FILE ...`: many exports, each in a worker process of
// its own (the program run as `vemo2swf -e SOURCE DEST`), several at a time, with a report.
#pragma once

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchReport.h"

#include <string>
#include <vector>

namespace app {

// args are the arguments after the program name, starting with "--batch" or "--jobs". Answers the
// exit status: 0 when every design was converted or was up to date, 1 when any failed (or a job
// line was not understood, or the report could not be written), 2 for a command line that cannot be
// run, 130 when interrupted.
// With `html`, a page beside each movie and OUTDIR/index.html are written after the exports.
int runBatch(const std::vector<std::string>& args, bool html = false);

// Runs the batch the options describe; prints failures and the progress line on standard error.
// Answers the outcome, or nothing when interrupted. Throws BatchUsageError as planBatch does.
struct BatchRunResult {
    BatchOutcome outcome;
    bool interrupted = false;
};
BatchRunResult runBatchOptions(const BatchOptions& options);

} // namespace app
