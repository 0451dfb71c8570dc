#include "app/batch/Batch.h"

#include "app/web/HtmlCommand.h"
#include "app/web/HtmlFiles.h"

#include "app/batch/BatchPlan.h"
#include "app/batch/BatchProgress.h"
#include "app/batch/WorkerOutput.h"
#include "app/batch/WorkerProcess.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How often the progress line is redrawn while nothing else happens.
constexpr int kRefreshMilliseconds = 250;
// How soon a worker that closed its output is looked at again (it is usually ending).
constexpr int kEndingMilliseconds = 5;

// Set by SIGINT and SIGTERM while a batch runs; workers run in process groups of their own, so the
// terminal's interrupt reaches the batch alone, which then ends them.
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
    }
    ~InterruptWatch()
    {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    bool interrupted() const { return interruptSignal != 0; }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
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

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A worker that printed no "cannot export" line: its last line that reads as a message, or the way it
// ended.
std::string fallbackError(const BatchEntry& entry, const WorkerOutput& output, const std::string& how)
{
    for (auto line = output.otherLines.rbegin(); line != output.otherLines.rend(); ++line) {
        if (line->starts_with(platform::programPrefix()))
            return "cannot export " + platform::quoted(entry.source) + ": " +
                   line->substr(platform::programPrefix().size());
    }
    return "cannot export " + platform::quoted(entry.source) + ": " + how;
}

// A report a sanitizer printed (the sanitized build's way of stopping at a fault).
const std::string* sanitizerReport(const WorkerOutput& output)
{
    for (const auto& line : output.otherLines) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos ||
            line.find(": runtime error: ") != std::string::npos)
            return &line;
    }
    return nullptr;
}

struct Running {
    size_t task = 0;
    std::unique_ptr<WorkerProcess> process;
    Clock::time_point started;
    fs::path workFolder; // private to this worker, beside the movie; removed in every case
    fs::path workMovie;  // where the worker writes
    fs::path movie;      // where the movie goes (a link at the destination is written through)
};

// Puts the movie a worker wrote in place as a single export writes one (platform::replaceFile): an
// existing movie keeps its permission bits and is replaced only once the new one is on disk. Throws
// std::runtime_error naming the file and the system's reason.
void putInPlace(const fs::path& workMovie, const fs::path& movie)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(workMovie.c_str(), "rb"), &std::fclose);
    if (!in)
        throw std::runtime_error("cannot read " + platform::quoted(workMovie.string()) + ": " +
                                 std::strerror(errno));
    platform::replaceFileWith(movie.string(), [&in](std::FILE* out) {
        char buffer[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                return false;
        return std::ferror(in.get()) == 0;
    });
}

class BatchRunner {
public:
    explicit BatchRunner(const BatchOptions& options)
        : options_(options), program_(options.worker.empty() ? thisProgram() : options.worker),
          workers_(options.workers > 0 ? options.workers
                                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
          memoryLimit_(options.memoryLimitMb ? *options.memoryLimitMb << 20 : defaultMemoryLimit(workers_)),
          progress_(stderr, platform::showsProgress(STDERR_FILENO))
    {
    }

    BatchRunResult run()
    {
        const auto start = Clock::now();
        BatchPlan plan = planBatch(options_);
        if (options_.outputFolder) {
            std::error_code ec;
            fs::create_directories(*options_.outputFolder, ec);
            if (ec)
                throw std::runtime_error("cannot create the output folder " +
                                         platform::quoted(options_.outputFolder->string()) + ": " +
                                         ec.message());
        }
        for (const auto& bad : plan.badJobLines)
            platform::error(bad.file + ":" + std::to_string(bad.line) + ": " + bad.error + "; line skipped");
        tasks_ = std::move(plan.tasks);
        for (const auto& t : tasks_) {
            if (!t.run && t.entry.status != BatchStatus::Skipped)
                noteFailure(t.entry);
        }
        start_ = start;
        InterruptWatch interrupt;
        runWorkers(interrupt);
        progress_.clear();

        BatchRunResult result;
        result.interrupted = interrupt.interrupted();
        for (auto& t : tasks_)
            result.outcome.designs.push_back(std::move(t.entry));
        result.outcome.badJobLines = std::move(plan.badJobLines);
        result.outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    }

private:
    void runWorkers(const InterruptWatch& interrupt)
    {
        const size_t total = tasks_.size();
        done_ = static_cast<int>(
            std::count_if(tasks_.begin(), tasks_.end(), [](const BatchTask& t) { return !t.run; }));
        size_t next = 0;
        while (!interrupt.interrupted()) {
            while (running_.size() < static_cast<size_t>(workers_) && next < total) {
                if (tasks_[next].run)
                    start(next);
                ++next;
            }
            if (running_.empty())
                break;
            showProgress();
            wait();
            collect();
            showProgress();
        }
        for (auto& r : running_) { // interrupted: the workers end with the batch
            r.process->kill();
            removeWorkFolder(r);
        }
        running_.clear();
    }

    void start(size_t index)
    {
        BatchTask& task = tasks_[index];
        current_ = task.entry.source;
        Running r;
        r.task = index;
        r.started = Clock::now();
        std::error_code ec;
        const fs::path destination = task.entry.destination;
        fs::create_directories(destination.parent_path(), ec);
        if (ec) {
            settle(task, BatchStatus::Failed,
                   "cannot export " + platform::quoted(task.entry.source) + ": cannot create the folder " +
                       platform::quoted(destination.parent_path().string()) + ": " + ec.message());
            return;
        }
        r.movie = fs::weakly_canonical(destination, ec);
        if (ec)
            r.movie = destination;
        r.workFolder = r.movie.parent_path() /
                       (".vemo2swf-batch-" + std::to_string(::getpid()) + "-" + std::to_string(index));
        fs::remove_all(r.workFolder, ec);
        fs::create_directory(r.workFolder, ec);
        if (ec) {
            settle(task, BatchStatus::Failed,
                   "cannot export " + platform::quoted(task.entry.source) + ": cannot write in the folder " +
                       platform::quoted(r.movie.parent_path().string()) + ": " + ec.message());
            return;
        }
        r.workMovie = r.workFolder / r.movie.filename();
        try {
            r.process = std::make_unique<WorkerProcess>(
                std::vector<std::string>{program_, "-e", task.entry.source, r.workMovie.string()},
                memoryLimit_,
                platform::consoleLine("cannot export " + platform::quoted(task.entry.source) +
                                      ": cannot run the worker program " + platform::quoted(program_)));
        } catch (const std::system_error& e) {
            removeWorkFolder(r);
            settle(task, BatchStatus::Failed,
                   "cannot export " + platform::quoted(task.entry.source) + ": " + e.what());
            return;
        }
        running_.push_back(std::move(r));
    }

    // Waits until a worker prints or ends, its time is up, or the progress line is due.
    void wait()
    {
        std::vector<pollfd> fds;
        int timeout = kRefreshMilliseconds;
        for (const auto& r : running_) {
            if (r.process->outputFd() >= 0)
                fds.push_back({r.process->outputFd(), POLLIN, 0});
            else // closed its output: about to end, or something it started holds on
                timeout = kEndingMilliseconds;
        }
        if (options_.timeoutSeconds > 0) {
            for (const auto& r : running_) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline(r) - Clock::now());
                timeout = std::clamp(static_cast<int>(left.count()) + 1, 0, timeout);
            }
        }
        // A worker that ended but left its output open (something it started still holds it) is
        // noticed at the next refresh; the pipe alone does not tell.
        ::poll(fds.data(), fds.size(), timeout);
        for (auto& r : running_)
            r.process->readOutput();
    }

    Clock::time_point deadline(const Running& r) const
    {
        return r.started + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(options_.timeoutSeconds));
    }

    void collect()
    {
        for (auto r = running_.begin(); r != running_.end();) {
            std::optional<WorkerEnd> end = r->process->poll();
            bool timedOut = false;
            if (!end && options_.timeoutSeconds > 0 && Clock::now() >= deadline(*r)) {
                end = r->process->kill();
                timedOut = true;
            }
            if (!end) {
                ++r;
                continue;
            }
            finish(*r, *end, timedOut);
            removeWorkFolder(*r);
            r = running_.erase(r);
        }
    }

    void finish(const Running& r, const WorkerEnd& end, bool timedOut)
    {
        BatchTask& task = tasks_[r.task];
        BatchEntry& e = task.entry;
        std::string text = r.process->output();
        replaceAll(text, r.workMovie.string(), r.movie.string());
        const WorkerOutput output = parseWorkerOutput(text);
        e.warnings = output.warnings;
        e.seconds = std::chrono::duration<double>(Clock::now() - r.started).count();
        const std::string cannot = "cannot export " + platform::quoted(e.source) + ": ";
        if (timedOut) {
            return settle(task, BatchStatus::Timeout,
                          cannot + "stopped after " + platform::numberText(options_.timeoutSeconds) +
                              " s (the time limit; see --timeout)");
        }
        if (end.signalled)
            return settle(task, BatchStatus::Crashed,
                          cannot + "the worker crashed (" + signalName(end.code) + ")" +
                              (end.code == SIGKILL ? ", perhaps for want of memory" : ""));
        if (end.code != 0) {
            if (const std::string* report = sanitizerReport(output); report && output.error.empty())
                return settle(task, BatchStatus::Crashed, cannot + "the worker crashed: " + *report);
            return settle(task, BatchStatus::Failed,
                          output.error.empty()
                              ? fallbackError(e, output,
                                              "the worker ended with exit status " + std::to_string(end.code))
                              : output.error);
        }
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(r.workMovie, ec);
        if (ec)
            return settle(task, BatchStatus::Failed, fallbackError(e, output, "the worker wrote no movie"));
        try {
            putInPlace(r.workMovie, r.movie);
        } catch (const std::runtime_error& error) {
            return settle(task, BatchStatus::Failed, cannot + error.what());
        }
        e.bytes = output.written ? output.written->bytes : size;
        if (output.written) {
            e.scenes = output.written->scenes;
            e.frames = output.written->frames;
        }
        const bool warned = !e.warnings.empty() || (output.written && output.written->warnings > 0);
        settle(task, warned ? BatchStatus::Warnings : BatchStatus::Ok, "");
    }

    void settle(BatchTask& task, BatchStatus status, const std::string& error)
    {
        task.entry.status = status;
        task.entry.error = error;
        ++done_;
        if (!error.empty())
            noteFailure(task.entry);
    }

    void noteFailure(const BatchEntry& entry)
    {
        ++failed_;
        platform::error(entry.error);
    }

    static void removeWorkFolder(const Running& r)
    {
        std::error_code ec;
        if (!r.workFolder.empty())
            fs::remove_all(r.workFolder, ec);
    }

    void showProgress()
    {
        progress_.show(done_, static_cast<int>(tasks_.size()), failed_, displayed(current_),
                       std::chrono::duration<double>(Clock::now() - start_).count());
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
    const std::string program_;
    const int workers_;
    const std::uint64_t memoryLimit_;
    BatchProgress progress_;
    std::vector<BatchTask> tasks_;
    std::vector<Running> running_;
    std::string current_;
    Clock::time_point start_;
    int done_ = 0;
    int failed_ = 0;
};

} // namespace

BatchRunResult runBatchOptions(const BatchOptions& options)
{
    return BatchRunner(options).run();
}

namespace {

// The report's entries as the index page lists them.
std::vector<IndexEntry> indexEntries(const BatchOutcome& outcome)
{
    std::vector<IndexEntry> entries;
    for (const BatchEntry& d : outcome.designs) {
        IndexEntry e;
        e.source = d.source;
        e.destination = d.destination;
        e.status = statusName(d.status);
        e.warnings = d.warnings;
        e.error = d.error;
        e.bytes = d.bytes.value_or(0);
        e.scenes = d.scenes.value_or(0);
        e.frames = d.frames.value_or(0);
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

int runBatch(const BatchOptions& options)
{
    BatchRunResult result;
    try {
        if (options.html && options.outputFolder) // someone else's index.html: refused before any work
            checkPageReplaceable(*options.outputFolder / kIndexPage, options.force);
        result = runBatchOptions(options);
    } catch (const BatchUsageError& e) {
        platform::usageError(e.what());
        return platform::kExitUsage;
    } catch (const std::exception& e) {
        platform::error(e.what());
        return platform::kExitFailure;
    }
    if (result.interrupted) {
        platform::error("interrupted; the designs not yet exported were left as they were");
        return platform::kExitInterrupted;
    }
    int status = batchSucceeded(result.outcome) ? platform::kExitSuccess : platform::kExitFailure;
    for (const std::string& line : summaryLines(result.outcome)) {
        if (status == platform::kExitSuccess)
            platform::done(line);
        else
            platform::error(line);
    }
    if (options.report) {
        try {
            writeReport(result.outcome, *options.report);
        } catch (const std::exception& e) {
            platform::error(std::string("cannot write the report: ") + e.what());
            status = platform::kExitFailure;
        }
    }
    if (options.html) {
        std::vector<IndexEntry> entries = indexEntries(result.outcome);
        try {
            if (writeHtmlForBatch(entries, *options.outputFolder, bundledPlayerDir(), options.force) != 0)
                status = platform::kExitFailure;
        } catch (const std::exception& e) {
            platform::error(std::string("cannot write the pages: ") + e.what());
            status = platform::kExitFailure;
        }
    }
    return status;
}

} // namespace app
