#include "app/batch/WorkerProcess.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace app {

namespace {

// A worker that prints without end (a loop in a broken file) must not fill the batch's memory: past
// this much, the middle of what it printed for one design is dropped, its start and its latest lines
// kept.
constexpr size_t kMaxOutput = 1u << 20;
constexpr size_t kKeptTail = 256u << 10;
// Above the descriptors a worker is given (standard input, output, error and the records).
constexpr int kFirstFreeFd = 10;
// A record line longer than this is not one (records are small; a broken worker must not grow it).
constexpr size_t kMaxRecord = 16u << 20;

WorkerEnd endOf(int status)
{
    if (WIFSIGNALED(status))
        return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe for a worker");
    return {fds[0], fds[1]};
}

void closeBoth(Pipe& p)
{
    for (int* fd : {&p.read, &p.write}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

std::string signalName(int signal)
{
    const char* name = strsignal(signal);
    return name ? name : "signal " + std::to_string(signal);
}

WorkerProcess::WorkerProcess(const std::string& program, std::uint64_t memoryLimitBytes)
{
    const std::string mode = kBatchWorkerMode;
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    Pipe requests = makePipe(), records, output;
    try {
        records = makePipe();
        output = makePipe();
    } catch (...) {
        closeBoth(requests);
        closeBoth(records);
        throw;
    }
    // Made before the fork: the child may only write it.
    const std::string cannotRun = platform::consoleLine("cannot run the worker program") + "\n";
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        closeBoth(requests);
        closeBoth(records);
        closeBoth(output);
        throw std::system_error(error, std::generic_category(), "cannot start a worker");
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::setpgid(0, 0);
        // Dies with the batch, however the batch ends; a batch that ended before this line was
        // reached is seen by the parent's change.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            _exit(platform::kExitCannotRun);
        // Moved out of the way first, so that no pipe sits where another is to go.
        const int in = ::fcntl(requests.read, F_DUPFD_CLOEXEC, kFirstFreeFd);
        const int out = ::fcntl(output.write, F_DUPFD_CLOEXEC, kFirstFreeFd);
        const int record = ::fcntl(records.write, F_DUPFD_CLOEXEC, kFirstFreeFd);
        if (in < 0 || out < 0 || record < 0 || ::dup2(in, STDIN_FILENO) < 0 ||
            ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0 || ::dup2(record, kRecordFd) < 0)
            _exit(platform::kExitCannotRun);
        if (memoryLimitBytes != 0) {
            const rlimit limit{memoryLimitBytes, memoryLimitBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(args[0], args);
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, cannotRun.data(), cannotRun.size());
        _exit(platform::kExitCannotRun);
    }
    // Also set here, so that the group exists before the batch may need to end it.
    ::setpgid(pid, pid);
    pid_ = pid;
    ::close(requests.read);
    ::close(records.write);
    ::close(output.write);
    requestFd_ = requests.write;
    recordFd_ = records.read;
    outputFd_ = output.read;
    nonBlocking(recordFd_);
    nonBlocking(outputFd_);
}

WorkerProcess::~WorkerProcess()
{
    if (!end_)
        kill();
    closeFd(requestFd_);
    closeFd(recordFd_);
    closeFd(outputFd_);
}

void WorkerProcess::closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool WorkerProcess::send(const std::string& source, const std::string& destination)
{
    const std::string request = encodeRequest(source, destination);
    size_t done = 0;
    while (requestFd_ >= 0 && done < request.size()) {
        const ssize_t n = ::write(requestFd_, request.data() + done, request.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) { // EPIPE: the worker is gone (the batch ignores SIGPIPE)
            closeFd(requestFd_);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return requestFd_ >= 0;
}

void WorkerProcess::closeRequests()
{
    closeFd(requestFd_);
}

void WorkerProcess::keepOutput(const char* data, size_t size)
{
    output_.append(data, size);
    if (output_.size() > kMaxOutput) {
        const size_t dropFrom = kMaxOutput - 2 * kKeptTail;
        output_.replace(dropFrom, output_.size() - kKeptTail - dropFrom, "\n[...]\n");
    }
}

void WorkerProcess::readAvailable()
{
    char buffer[16384];
    for (int* fd : {&recordFd_, &outputFd_}) {
        while (*fd >= 0) {
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0) {
                if (fd == &recordFd_)
                    records_.append(buffer, static_cast<size_t>(n));
                else
                    keepOutput(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                closeFd(*fd);
            } else if (errno != EINTR) {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    closeFd(*fd);
                break;
            }
        }
    }
    if (records_.size() > kMaxRecord && records_.find('\n') == std::string::npos) {
        records_.clear();
        closeFd(recordFd_);
    }
}

std::optional<std::string> WorkerProcess::takeRecordLine()
{
    const size_t end = records_.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = records_.substr(0, end);
    records_.erase(0, end + 1);
    return line;
}

std::string WorkerProcess::takeOutput()
{
    return std::exchange(output_, std::string());
}

std::optional<WorkerEnd> WorkerProcess::poll()
{
    if (end_)
        return end_;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r != pid_)
        return std::nullopt;
    end_ = endOf(status);
    // What it wrote last, then nothing more: anything it started goes with it.
    readAvailable();
    ::kill(-pid_, SIGKILL);
    closeFd(recordFd_);
    closeFd(outputFd_);
    closeFd(requestFd_);
    return end_;
}

WorkerEnd WorkerProcess::kill()
{
    if (end_)
        return *end_;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    end_ = endOf(status);
    readAvailable();
    closeFd(recordFd_);
    closeFd(outputFd_);
    closeFd(requestFd_);
    return *end_;
}

} // namespace app
