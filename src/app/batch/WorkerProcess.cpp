#include "app/batch/WorkerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace app {

namespace {

// A worker that prints without end (a loop in a broken file) must not fill the batch's memory: past
// this much, the middle of its output is dropped and the start and the latest lines are kept.
constexpr size_t kMaxOutput = 4u << 20;
constexpr size_t kKeptTail = 1u << 20;

WorkerEnd endOf(int status)
{
    if (WIFSIGNALED(status))
        return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

[[noreturn]] void failInChild(const std::string& message)
{
    // Only async-signal-safe calls between fork and exec.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.data(), message.size());
    _exit(127);
}

} // namespace

std::string signalName(int signal)
{
    const char* name = strsignal(signal);
    return name ? name : "signal " + std::to_string(signal);
}

WorkerProcess::WorkerProcess(const std::vector<std::string>& argv, std::uint64_t memoryLimitBytes,
                             const std::string& startFailure)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string failure = startFailure + "\n";

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe for a worker");
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw std::system_error(error, std::generic_category(), "cannot start a worker");
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(pipeFds[1], STDOUT_FILENO) < 0 ||
            ::dup2(pipeFds[1], STDERR_FILENO) < 0)
            _exit(127);
        if (memoryLimitBytes != 0) {
            const rlimit limit{memoryLimitBytes, memoryLimitBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(args[0], args.data());
        failInChild(failure);
    }
    // Also set here, so that the group exists before the batch may need to end it.
    ::setpgid(pid, pid);
    pid_ = pid;
    ::close(pipeFds[1]);
    fd_ = pipeFds[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

WorkerProcess::~WorkerProcess()
{
    if (!end_)
        kill();
    closeOutput();
}

void WorkerProcess::keep(const char* data, size_t size)
{
    output_.append(data, size);
    if (output_.size() > kMaxOutput) {
        const size_t dropFrom = kMaxOutput - 2 * kKeptTail;
        output_.replace(dropFrom, output_.size() - kKeptTail - dropFrom, "\n[...]\n");
    }
}

void WorkerProcess::readOutput()
{
    char buffer[16384];
    while (fd_ >= 0) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            keep(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            closeOutput();
        } else if (errno != EINTR) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeOutput();
            return;
        }
    }
}

void WorkerProcess::closeOutput()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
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
    // What it printed last, then nothing more: anything it started goes with it.
    readOutput();
    ::kill(-pid_, SIGKILL);
    closeOutput();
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
    readOutput();
    closeOutput();
    return *end_;
}

} // namespace app
