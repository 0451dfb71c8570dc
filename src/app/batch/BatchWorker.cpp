#include "app/batch/BatchWorker.h"

#include "app/batch/WorkerRecord.h"
#include "app/export/SingleExport.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FontResolver.h"
#include "platform/ReplaceFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace app {

namespace {

enum class Fault { Crash, Hang };

// The faults VEMO_WORKER_FAULTS asks for, by the design file's name.
std::vector<std::pair<Fault, std::string>> faultsWanted()
{
    std::vector<std::pair<Fault, std::string>> faults;
    const char* text = std::getenv("VEMO_WORKER_FAULTS");
    std::istringstream words(text ? text : "");
    for (std::string word; words >> word;) {
        if (word.starts_with("crash:"))
            faults.emplace_back(Fault::Crash, word.substr(6));
        else if (word.starts_with("hang:"))
            faults.emplace_back(Fault::Hang, word.substr(5));
    }
    return faults;
}

void actOnFaults(const std::vector<std::pair<Fault, std::string>>& faults, const std::string& source)
{
    const std::string name = std::filesystem::path(source).filename().string();
    for (const auto& [fault, design] : faults) {
        if (design != name)
            continue;
        if (fault == Fault::Crash) {
            std::signal(SIGSEGV, SIG_DFL); // a sanitizer's handler would turn it into an exit
            std::raise(SIGSEGV);
        }
        for (;;)
            ::pause();
    }
}

bool readField(std::FILE* in, std::string& field)
{
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t length = ::getdelim(&line, &capacity, '\0', in);
    if (length > 0)
        field.assign(line, static_cast<size_t>(length - 1)); // without the NUL
    std::free(line);
    return length > 0;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

WorkerRecord recordOf(const SingleExport& result, double seconds)
{
    WorkerRecord record;
    record.written = result.report.written;
    record.warnings = result.report.warnings;
    record.error = result.failure;
    record.bytes = result.report.bytes;
    record.scenes = static_cast<std::int64_t>(result.report.scenes);
    record.frames = result.report.frames;
    record.seconds = seconds;
    record.outOfMemory = result.outOfMemory;
    return record;
}

} // namespace

int runBatchWorker()
{
    if (::fcntl(kRecordFd, F_GETFD) < 0) {
        platform::error("--batch-worker is started by a batch (vemo2swf --batch); it is not a command");
        return platform::kExitUsage;
    }
    // A batch that went away makes the next record fail to write; the worker then ends.
    std::signal(SIGPIPE, SIG_IGN);
    std::error_code error;
    const std::filesystem::path home = std::filesystem::current_path(error);
    const auto faults = faultsWanted();
    try {
        platform::FontResolver::shared(); // set up once for every design
    } catch (const std::exception&) {
        // Each design that needs fonts says so, as a single export would.
    }

    std::string source, destination;
    while (readField(stdin, source) && readField(stdin, destination)) {
        // Each design starts where a single export would: the batch's folder, a fresh random
        // sequence (the C library's seed is 1 at start), and fonts that have not warned yet.
        if (!home.empty())
            std::filesystem::current_path(home, error);
        std::srand(1);
        try {
            platform::FontResolver::forgetSharedWarnings();
        } catch (const std::exception&) {
            // No fonts at all: the design's export says so when it needs them.
        }
        actOnFaults(faults, source);

        const auto start = std::chrono::steady_clock::now();
        // The movie is written as a single export writes it, but left complete beside its
        // destination: the batch puts it in place, together with others, while this goes on.
        platform::DeferredReplace movie;
        const SingleExport result = exportDesign(source, destination);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        WorkerRecord record = recordOf(result, seconds);
        if (std::optional<platform::PendingReplacement> pending = movie.take()) {
            // A movie made while memory ran out (a picture drawn as a red box for want of it) is
            // not the movie of the design: the design fails with the memory limit.
            if (result.report.written && !result.outOfMemory) {
                record.temporary = pending->temporary;
                record.target = pending->target;
            } else {
                ::unlink(pending->temporary.c_str());
            }
        }
        std::fflush(stderr);
        if (!writeAll(kRecordFd, encodeRecord(record)))
            return platform::kExitFailure;
        if (result.outOfMemory)
            return platform::kExitFailure;
        // What the design needed goes back to the system before the next one.
        ::malloc_trim(0);
    }
    return platform::kExitSuccess;
}

} // namespace app
