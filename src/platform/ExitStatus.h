// The program's exit statuses, as common command-line tools give them.
#pragma once

namespace platform {

constexpr int kExitSuccess = 0;
// The work failed: a design that cannot be exported, a destination refused, a batch with failures.
constexpr int kExitFailure = 1;
// The command line is wrong.
constexpr int kExitUsage = 2;
// Stopped by Ctrl-C (128 + SIGINT) or by SIGTERM (128 + SIGTERM).
constexpr int kExitInterrupted = 130;
constexpr int kExitTerminated = 143;
// A program that could not be started (as shells answer for a command they cannot run): a batch's
// worker whose program is missing.
constexpr int kExitCannotRun = 127;

} // namespace platform
