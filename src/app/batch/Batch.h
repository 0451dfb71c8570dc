// `vemo2swf --batch ...` and `vemo2swf --jobs FILE ...`: many exports by a few worker processes that
// stay (each exports one design after the other, as `vemo2swf -e SOURCE DEST` would), several at a
// time, with a report. A worker that crashes, hangs or runs out of memory costs only the design it
// was on: that design gets its status, a fresh worker takes its place, and the batch goes on.
#pragma once

#include "app/batch/BatchOptions.h"

namespace app {

// Runs the batch and prints what happened. Answers the exit status: 0 when every design was
// converted or was up to date, 1 when any failed (or a job line was not understood, the report was
// refused or could not be written), 2 for a batch that cannot be run as asked, 130 when interrupted
// (Ctrl-C, SIGHUP) and 143 when terminated (SIGTERM); an interrupted batch still writes its report,
// marked so.
// With options.html, a page beside each movie and OUTDIR/index.html (with OUTDIR/index.json, the
// report) are written after the exports.
int runBatch(const BatchOptions& options);

} // namespace app
