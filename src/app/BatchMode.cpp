// --batch SOURCE... -o OUTDIR, --batch --jobs FILE (or --jobs FILE alone), with the batch's options.
#include "app/Commands.h"
#include "app/Modes.h"
#include "app/batch/Batch.h"
#include "app/batch/BatchWorker.h"
#include "app/batch/ReportMerge.h"

#include <algorithm>
#include <climits>

namespace app {

namespace {

// Operands become sources and every --jobs value is kept in order; options that were not given
// leave the defaults of BatchOptions in place.
BatchOptions batchOptions(const Command& command)
{
    BatchOptions o;
    o.sources.assign(command.operands.begin(), command.operands.end());
    for (const std::string& file : command.texts(option::kJobs))
        o.jobFiles.emplace_back(file);
    if (const std::optional<std::string> folder = command.text(option::kOutput))
        o.outputFolder = *folder;
    if (const std::optional<std::string> report = command.text(option::kReport))
        o.report = *report;
    // A missing --workers gives 0, and a count above INT_MAX is clamped so that the cast to int
    // cannot wrap.
    o.workers =
        static_cast<int>(std::min<std::int64_t>(command.count(option::kWorkers).value_or(0), INT_MAX));
    // The timeout keeps the default of BatchOptions unless it is given.
    o.timeoutSeconds = command.number(option::kTimeout).value_or(o.timeoutSeconds);
    if (const std::optional<std::int64_t> limit = command.count(option::kMemoryLimit))
        o.memoryLimitMb = static_cast<std::uint64_t>(*limit);
    o.force = command.has(option::kForce);
    o.worker = command.text(option::kWorker).value_or("");
    o.html = command.has(option::kHtml);
    o.thumbnails = command.has(option::kThumbnails);
    // checkBatchMode already refuses a shard text that parseShard rejects, so the error filled in
    // here is not read.
    if (const std::optional<std::string> shard = command.text(option::kShard)) {
        ShardError error;
        o.shard = parseShard(*shard, processEnvironment, error);
    }
    return o;
}

} // namespace

// Returns an empty string when the command may run, otherwise the message to show; the rules are
// tried in order, and the first one broken names the problem.
std::string checkBatchMode(const Command& command)
{
    const bool sources = !command.operands.empty();
    // Sources need an output folder, but a jobs file alone may run without -o, unless --html asks
    // for pages.
    if (!sources && !command.has(option::kJobs))
        return "no designs to export: name SOURCE files or folders with -o OUTDIR, or --jobs FILE";
    if (sources && !command.has(option::kOutput))
        return "the output folder is missing: add -o OUTDIR";
    if (command.has(option::kHtml) && !command.has(option::kOutput))
        return "--html needs the batch's output folder (-o OUTDIR) for its pages";
    if (const std::optional<std::string> shard = command.text(option::kShard)) {
        ShardError error;
        if (!parseShard(*shard, processEnvironment, error))
            return error.message;
    }
    return "";
}

int runBatchMode(const Command& command)
{
    return runBatch(batchOptions(command));
}

std::string checkMergeReportsMode(const Command& command)
{
    if (!command.has(option::kReport))
        return "--merge-reports needs --report FILE for the report of the whole batch";
    if (command.has(option::kHtml) && !command.has(option::kOutput))
        return "--html needs the batch's output folder (-o OUTDIR) for its pages";
    return "";
}

int runMergeReportsMode(const Command& command)
{
    MergeOptions o;
    o.reports.assign(command.operands.begin(), command.operands.end());
    // Dereferenced without a test because checkMergeReportsMode refuses a command without
    // --report.
    o.report = *command.text(option::kReport);
    if (const std::optional<std::string> folder = command.text(option::kOutput))
        o.outputFolder = *folder;
    o.html = command.has(option::kHtml);
    return runMergeReports(o);
}

// The worker mode takes nothing from the command line.
int runBatchWorkerMode(const Command&)
{
    return runBatchWorker();
}

} // namespace app
