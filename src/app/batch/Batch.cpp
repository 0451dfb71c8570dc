#include "app/batch/Batch.h"

#include "app/web/HtmlCommand.h"
#include "app/web/HtmlFiles.h"
#include "app/web/HtmlIndex.h"

#include "app/batch/BatchIndex.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/BatchPlan.h"
#include "app/batch/BatchProgress.h"
#include "app/batch/BatchReport.h"
#include "app/batch/MovieCommits.h"
#include "app/batch/StaleFiles.h"
#include "app/batch/WorkerProcess.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How often the progress line is redrawn while nothing else happens.
constexpr int kRefreshMilliseconds = 250;
// How soon a worker that closed its pipes is looked at again (it is usually ending).
constexpr int kEndingMilliseconds = 5;
// The report of a batch with --html, beside its index page.
constexpr const char* kIndexReport = "index.json";

// Set by SIGINT, SIGTERM and SIGHUP while a batch runs; workers run in process groups of their own,
// so the terminal's interrupt reaches the batch alone, which then ends them.
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void onInterrupt(int signal)
{
    interruptSignal = signal;
}

class InterruptWatch {
public:
    InterruptWatch()
    {
        interruptSignal = 0;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGHUP, &action, &previousHup_);
        // A worker that is gone makes a request fail to write, instead of ending the batch.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previousPipe_);
    }
    ~InterruptWatch()
    {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGHUP, &previousHup_, nullptr);
        sigaction(SIGPIPE, &previousPipe_, nullptr);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    bool interrupted() const { return interruptSignal != 0; }
    int signal() const { return interruptSignal; }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
    struct sigaction previousPipe_ {};
};

std::string thisProgram()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error("cannot find this program's file (/proc/self/exe): " + ec.message());
    return self.string();
}

constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Each worker may use its share of the physical memory (at least 1 GiB), so that one design that
// runs away fails alone instead of pushing the machine into swapping. A sanitizer build reserves far
// more address space than it uses, so it gets no limit.
std::uint64_t defaultMemoryLimit(int workers)
{
    if (kSanitizedBuild)
        return 0;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    const std::uint64_t share = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) /
                                static_cast<std::uint64_t>(workers);
    return std::max<std::uint64_t>(share, std::uint64_t{1} << 30);
}

// A report a sanitizer printed (the sanitized build's way of stopping at a fault).
std::optional<std::string> sanitizerReport(const std::string& output)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: "}) {
        const size_t at = output.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t start = output.rfind('\n', at);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        return output.substr(from, output.find('\n', at) - from);
    }
    return std::nullopt;
}

std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

// One worker process and the design it is on.
struct Slot {
    std::unique_ptr<WorkerProcess> worker;
    int answered = 0; // designs the worker has done: 0 for a fresh one
    std::optional<BatchTask> task;
    bool retry = false; // the task is being tried again in a fresh worker
    Clock::time_point started;
    std::string output; // what the worker printed for the task
};

class BatchRunner {
public:
    BatchRunner(const BatchOptions& options, BatchPlan& plan, ReportEntries& entries,
                const EarlierFacts& facts)
        : options_(options), plan_(plan), entries_(entries), facts_(facts),
          program_(options.worker.empty() ? thisProgram() : options.worker),
          workers_(options.workers > 0 ? options.workers
                                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
          memoryLimit_(options.memoryLimitMb ? *options.memoryLimitMb << 20 : defaultMemoryLimit(workers_)),
          progress_(stderr, platform::showsProgress(STDERR_FILENO)), slots_(static_cast<size_t>(workers_))
    {
    }

    // Runs every design; answers the signal that interrupted the batch, or 0.
    int run()
    {
        start_ = Clock::now();
        for (const auto& bad : plan_.badJobLines)
            platform::error(bad.file + ":" + std::to_string(bad.line) + ": " + bad.error + "; line skipped");
        InterruptWatch interrupt;
        while (!interrupt.interrupted()) {
            startWork();
            if (std::none_of(slots_.begin(), slots_.end(),
                             [](const Slot& s) { return s.task.has_value(); }) &&
                !commits_.busy())
                break;
            showProgress();
            wait();
            collect();
        }
        for (Slot& slot : slots_) // done, or interrupted: the workers end with the batch
            slot.worker.reset();
        // The movies written completely are put in place, interrupted or not; then the folders they
        // were renamed into are flushed, each once.
        commits_.finish();
        settleCommitted();
        for (const std::string& folder : madeFolders_)
            platform::flushFolder(folder);
        progress_.clear();
        flushAll();
        return interrupt.signal();
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    const StatusCounts& counts() const { return counts_; }

private:
    // Gives every idle slot its next design; designs settled before their turn are settled here.
    void startWork()
    {
        for (Slot& slot : slots_) {
            while (!slot.task) {
                std::optional<BatchTask> task;
                bool retry = false;
                if (!retries_.empty()) {
                    task = std::move(retries_.front());
                    retries_.pop_front();
                    retry = true;
                } else if (next_ < plan_.size()) {
                    task = plan_.prepare(next_++);
                } else {
                    break;
                }
                if (!task->run) {
                    settle(std::move(*task));
                    continue;
                }
                begin(slot, std::move(*task), retry);
            }
        }
    }

    void begin(Slot& slot, BatchTask task, bool retry)
    {
        current_ = task.entry.source;
        const fs::path destination = task.entry.destination;
        const std::string folder = destination.parent_path().string();
        if (madeFolders_.insert(folder).second) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            if (ec) {
                madeFolders_.erase(folder);
                return fail(std::move(task), BatchStatus::Failed,
                            "cannot create the folder " + platform::quoted(folder) + ": " + ec.message());
            }
        }
        stale_.clearFor(destination);
        if (retry || (slot.worker && slot.worker->poll()))
            slot.worker.reset();
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!slot.worker) {
                try {
                    slot.worker = std::make_unique<WorkerProcess>(program_, memoryLimit_);
                    slot.answered = 0;
                } catch (const std::system_error& e) {
                    return fail(std::move(task), BatchStatus::Failed, e.what());
                }
            }
            if (slot.worker->send(task.entry.source, task.entry.destination))
                break;
            slot.worker.reset(); // it ended while idle; a fresh one gets the design
        }
        slot.task = std::move(task);
        slot.retry = retry;
        slot.started = Clock::now();
        slot.output.clear();
    }

    // Waits until a worker says something or ends, a time limit is up, or the progress line is due.
    void wait()
    {
        std::vector<pollfd> fds{{commits_.readyFd(), POLLIN, 0}};
        int timeout = kRefreshMilliseconds;
        for (const Slot& slot : slots_) {
            if (!slot.task || !slot.worker)
                continue;
            for (const int fd : {slot.worker->recordFd(), slot.worker->outputFd()})
                if (fd >= 0)
                    fds.push_back({fd, POLLIN, 0});
            if (slot.worker->recordFd() < 0) // closed its records: about to end
                timeout = kEndingMilliseconds;
            if (options_.timeoutSeconds > 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline(slot) - Clock::now());
                timeout = std::clamp(static_cast<int>(left.count()) + 1, 0, timeout);
            }
        }
        ::poll(fds.data(), fds.size(), timeout);
    }

    Clock::time_point deadline(const Slot& slot) const
    {
        return slot.started + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(options_.timeoutSeconds));
    }

    void collect()
    {
        settleCommitted();
        for (Slot& slot : slots_) {
            if (!slot.task || !slot.worker)
                continue;
            WorkerProcess& worker = *slot.worker;
            worker.readAvailable();
            slot.output += worker.takeOutput();
            if (std::optional<std::string> line = worker.takeRecordLine()) {
                answered(slot, decodeRecord(*line));
                continue;
            }
            if (worker.recordFd() < 0 || worker.poll()) {
                const std::optional<WorkerEnd> end =
                    worker.recordFd() < 0 ? waitBriefly(worker) : worker.poll();
                if (end) {
                    slot.output += worker.takeOutput();
                    ended(slot, *end);
                    continue;
                }
            }
            if (options_.timeoutSeconds > 0 && Clock::now() >= deadline(slot)) {
                worker.kill();
                slot.worker.reset();
                fail(take(slot), BatchStatus::Timeout,
                     "stopped after " + platform::numberText(options_.timeoutSeconds) +
                         " s (the time limit; see --timeout)");
            }
        }
    }

    // A worker whose records closed is ending; it is given a moment before it is looked at again.
    static std::optional<WorkerEnd> waitBriefly(WorkerProcess& worker)
    {
        for (int i = 0; i < 20; ++i) {
            if (std::optional<WorkerEnd> end = worker.poll())
                return end;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return worker.kill(); // it closed its records but lingers: it is of no more use
    }

    BatchTask take(Slot& slot)
    {
        BatchTask task = std::move(*slot.task);
        slot.task.reset();
        task.entry.seconds = std::chrono::duration<double>(Clock::now() - slot.started).count();
        return task;
    }

    void answered(Slot& slot, const std::optional<WorkerRecord>& record)
    {
        if (!record) {
            slot.worker.reset();
            return fail(take(slot), BatchStatus::Failed,
                        "the worker answered something that is not a record");
        }
        ++slot.answered;
        if (record->outOfMemory) {
            discardTemporary(*record);
            // A worker that had exported other designs may hold memory a fresh one would not.
            const bool tryAgain = slot.answered > 1 && !slot.retry;
            slot.worker.reset();
            if (tryAgain)
                return retries_.push_back(take(slot));
            return fail(take(slot), BatchStatus::Failed,
                        memoryLimit_ != 0 ? "the memory limit of " + megabytes(memoryLimit_) +
                                                " was reached (see --memory-limit)"
                                          : "out of memory");
        }
        BatchTask task = take(slot);
        BatchEntry& e = task.entry;
        e.warnings = record->warnings;
        e.seconds = record->seconds;
        if (!record->written) {
            e.status = BatchStatus::Failed;
            e.error = record->error;
            return settle(std::move(task));
        }
        e.status = e.warnings.empty() ? BatchStatus::Ok : BatchStatus::Warnings;
        e.bytes = record->bytes;
        e.scenes = record->scenes;
        e.frames = record->frames;
        if (record->temporary.empty())
            return settle(std::move(task));
        // The movie waits, complete, beside its destination, to be put in place with others.
        if (!namesItsTemporary(*record))
            return fail(std::move(task), BatchStatus::Failed,
                        "the worker named a temporary file that is not one: " +
                            platform::quoted(record->temporary));
        commits_.add(std::move(task), {e.destination, record->target, record->temporary});
    }

    // Whether the record's temporary file is one that replaceFile made beside the record's target
    // (nothing else is renamed or removed on a worker's word).
    static bool namesItsTemporary(const WorkerRecord& record)
    {
        const fs::path temporary = record.temporary, target = record.target;
        return temporary.parent_path() == target.parent_path() &&
               platform::temporaryWriter(temporary.filename().string(), target.filename().string());
    }

    // A movie the worker wrote that is not to be put in place.
    static void discardTemporary(const WorkerRecord& record)
    {
        if (!record.temporary.empty() && namesItsTemporary(record))
            ::unlink(record.temporary.c_str());
    }

    // The movies put in place since the last time: their designs are done.
    void settleCommitted()
    {
        for (MovieCommits::Done& done : commits_.takeDone()) {
            if (done.error.empty())
                settle(std::move(done.task));
            else {
                BatchEntry& e = done.task.entry;
                e.bytes.reset();
                e.scenes.reset();
                e.frames.reset();
                fail(std::move(done.task), BatchStatus::Failed, done.error);
            }
        }
    }

    // The worker ended without answering for its design.
    void ended(Slot& slot, const WorkerEnd& end)
    {
        const bool fresh = slot.answered == 0;
        slot.worker.reset();
        if (!fresh && !slot.retry) // it may have been something an earlier design left behind
            return retries_.push_back(take(slot));
        if (end.signalled)
            return fail(take(slot), BatchStatus::Crashed,
                        "the worker crashed (" + signalName(end.code) + ")" +
                            (end.code == SIGKILL ? ", perhaps for want of memory" : ""));
        if (const std::optional<std::string> report = sanitizerReport(slot.output))
            return fail(take(slot), BatchStatus::Crashed, "the worker crashed: " + *report);
        if (end.code == platform::kExitCannotRun)
            return fail(take(slot), BatchStatus::Failed,
                        "cannot run the worker program " + platform::quoted(program_) +
                            (memoryLimit_ != 0 ? " (or it needs more memory than the limit of " +
                                                     megabytes(memoryLimit_) + "; see --memory-limit)"
                                               : ""));
        fail(take(slot), BatchStatus::Failed,
             "the worker ended with exit status " + std::to_string(end.code));
    }

    void fail(BatchTask task, BatchStatus status, const std::string& reason)
    {
        task.entry.status = status;
        task.entry.error = "cannot export " + platform::quoted(task.entry.source) + ": " + reason;
        settle(std::move(task));
    }

    // A design is done: counted, its failure printed, its entry kept for the report in order.
    void settle(BatchTask task)
    {
        BatchEntry& e = task.entry;
        if (e.status == BatchStatus::Skipped) {
            if (const EarlierFacts::Facts* f = facts_.find(e.source, e.destination)) {
                e.scenes = f->scenes;
                e.frames = f->frames;
                e.warnings = f->warnings;
            }
        }
        ++counts_[static_cast<size_t>(e.status)];
        ++done_;
        if (!e.error.empty())
            platform::error(e.error);
        pending_.emplace(task.index, std::move(e));
        while (!pending_.empty() && pending_.begin()->first == written_) {
            entries_.add(pending_.begin()->second, options_.shard.has_value());
            pending_.erase(pending_.begin());
            ++written_;
        }
    }

    // Entries that finished before an earlier one (an interrupted batch leaves gaps), in order.
    void flushAll()
    {
        for (auto& [at, entry] : pending_)
            entries_.add(entry, options_.shard.has_value());
        pending_.clear();
    }

    void showProgress()
    {
        progress_.show(done_, plan_.size(), failures(counts_), displayed(current_), seconds());
    }

    static std::string displayed(const std::string& path)
    {
        std::error_code ec;
        const fs::path relative = fs::path(path).lexically_relative(fs::current_path(ec));
        if (ec || relative.empty() || relative.begin()->string() == "..")
            return path;
        return relative.string();
    }

    const BatchOptions& options_;
    BatchPlan& plan_;
    ReportEntries& entries_;
    const EarlierFacts& facts_;
    const std::string program_;
    const int workers_;
    const std::uint64_t memoryLimit_;
    BatchProgress progress_;
    std::vector<Slot> slots_;
    std::deque<BatchTask> retries_;
    std::size_t next_ = 0;
    std::string current_;
    Clock::time_point start_;
    std::size_t done_ = 0;
    StatusCounts counts_{};
    std::map<std::size_t, BatchEntry> pending_; // settled before an earlier design, by their index
    std::size_t written_ = 0;
    std::set<std::string> madeFolders_;
    StaleFiles stale_;
    MovieCommits commits_; // last: ended (its queue put in place) before what it settles into
};

// Refuses a report that would cost a file, before anything is written: one named as a design (the
// shell's glob put a design after --report), a design, movie or job file of the batch, an existing
// file that is not a report, a folder that cannot be written in.
void checkReport(const fs::path& report, const BatchPlan& plan)
{
    const std::string name = platform::quoted(report.string());
    if (platform::isDesignFileName(report.string()))
        throw std::runtime_error("the report " + name +
                                 " would be written over a design file; give the report's own name after "
                                 "--report (did the shell put a design there?)");
    if (plan.reportClash)
        throw std::runtime_error("the report " + name + " would be written over " +
                                 platform::quoted(*plan.reportClash) + ", which the batch reads or writes");
    std::error_code ec;
    if (fs::is_regular_file(report, ec)) {
        std::ifstream in(report, std::ios::binary);
        char first = 0;
        while (in.get(first) && (first == ' ' || first == '\n' || first == '\r' || first == '\t')) {
        }
        if (in && first != '{')
            throw std::runtime_error("the report " + name +
                                     " would be written over a file that is not a report; remove it or "
                                     "choose another name");
    }
    try {
        platform::checkWritable(report.string());
    } catch (const platform::FileWriteError& e) {
        throw std::runtime_error(std::string("cannot write the report: ") + e.what());
    }
}

} // namespace

int runBatch(const BatchOptions& options)
{
    std::optional<BatchPlan> plan;
    try {
        if (options.html && options.outputFolder) // someone else's index.html: refused before any work
            checkPageReplaceable(*options.outputFolder / kIndexPage, options.force);
        if (!options.worker.empty() && ::access(options.worker.c_str(), X_OK) != 0)
            throw BatchUsageError("cannot run the worker program " + platform::quoted(options.worker) + ": " +
                                  std::strerror(errno));
        plan = planBatch(options);
    } catch (const BatchUsageError& e) {
        platform::usageError(e.what());
        return platform::kExitUsage;
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }

    const std::optional<fs::path> indexReport =
        options.html ? std::optional(*options.outputFolder / kIndexReport) : std::nullopt;
    EarlierFacts facts;
    std::optional<ReportEntries> entries;
    try {
        if (options.report)
            checkReport(*options.report, *plan);
        if (options.outputFolder) {
            std::error_code ec;
            fs::create_directories(*options.outputFolder, ec);
            if (ec)
                throw std::runtime_error("cannot create the output folder " +
                                         platform::quoted(options.outputFolder->string()) + ": " +
                                         ec.message());
        }
        // A design skipped as up to date keeps what the last report said of it.
        if (indexReport)
            facts.read(*indexReport);
        if (options.report)
            facts.read(*options.report);
        entries.emplace();
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }

    BatchRunner runner(options, *plan, *entries, facts);
    int signal = 0;
    try {
        signal = runner.run();
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }

    ReportTail tail;
    tail.counts = runner.counts();
    tail.badJobLines = plan->badJobLines;
    tail.caseCollisions = plan->caseCollisions;
    tail.interrupted = signal != 0;
    if (options.shard)
        tail.shard = ShardReport{*options.shard, plan->wholeSize(), plan->fingerprint()};
    tail.seconds = runner.seconds();

    for (const CaseCollision& c : tail.caseCollisions)
        platform::warning("the movies " + platform::quoted(c.first) + " and " + platform::quoted(c.second) +
                          " differ only in letter case: on a file system that ignores case (Windows, macOS) "
                          "one would replace the other");
    int status = batchSucceeded(tail) ? platform::kExitSuccess : platform::kExitFailure;
    if (signal != 0) {
        platform::error(std::string(signal == SIGTERM ? "terminated" : "interrupted") +
                        "; the designs not yet exported were left as they were");
    } else {
        for (const std::string& line : summaryLines(tail)) {
            if (status == platform::kExitSuccess)
                platform::done(line);
            else
                platform::error(line);
        }
    }

    std::vector<fs::path> reports;
    if (options.report)
        reports.push_back(*options.report);
    if (indexReport && signal == 0)
        reports.push_back(*indexReport);
    for (const fs::path& report : reports) {
        try {
            StaleFiles().clearFor(fs::absolute(report));
            entries->writeReport(report, tail);
        } catch (const std::exception& e) {
            platform::error(std::string("cannot write the report: ") + e.what());
            status = platform::kExitFailure;
        }
    }
    if (options.html && signal == 0) {
        std::vector<IndexEntry> index;
        entries->forEach([&index](BatchEntry&& d) { index.push_back(indexEntry(std::move(d))); });
        try {
            if (writeHtmlForBatch(index, *options.outputFolder, bundledPlayerDir(), options.force) != 0)
                status = platform::kExitFailure;
        } catch (const std::exception& e) {
            platform::error(std::string("cannot write the pages: ") + e.what());
            status = platform::kExitFailure;
        }
    }
    if (signal != 0)
        return signal == SIGTERM ? platform::kExitTerminated : platform::kExitInterrupted;
    return status;
}

} // namespace app
