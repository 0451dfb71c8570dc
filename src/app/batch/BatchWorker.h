// The worker of a batch: the program started by the batch as `vemo2swf --batch-worker`, which
// exports one design after the other as the batch asks (WorkerRecord.h), so that libraries and
// fonts are set up once. Each design is exported as `vemo2swf -e SOURCE DEST` would export it in a
// process of its own: nothing one design leaves behind (the current folder, the once-per-process
// font warnings, the C library's random numbers) reaches the next.
#pragma once

namespace app {

// Runs until the batch closes the worker's standard input (exit status 0). Answers 1 after a design
// that ran out of memory (the batch starts a fresh worker for the next), and 2 when the program was
// not started by a batch (no record descriptor).
//
// For the tests, VEMO_WORKER_FAULTS ("crash:NAME hang:NAME ...") makes the worker crash or hang on
// a design whose file is named NAME; only the worker reads it.
int runBatchWorker();

} // namespace app
