/*
 * Starts the measure_child helper with posix_spawn and hands it the program and its arguments. It
 * then reads back the one line the helper writes to descriptor 3 through a pipe. That line carries
 * the program's wait status, its peak resident size in kilobytes and its user and system seconds.
 * runChild turns these into a ChildRun, with ok set only when both the helper and the program
 * exited with status 0.
 */
#include "support/ChildRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace stress {

namespace {

// Where measure_child writes its line (support/measure_child.c).
constexpr int kReportFd = 3;
constexpr double kBytesPerKilobyte = 1024; // ru_maxrss is in kilobytes on Linux

// What a pipe's read end holds until its write ends are closed.
std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return text;
    }
}

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildRun run;
    // argv[0] is the helper itself, so the program and its arguments follow it; the list ends with
    // nullptr as posix_spawn requires.
    std::vector<std::string> words{VEMO_MEASURE_CHILD, program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int report[2];
    // Close-on-exec keeps both pipe ends out of the helper; only the dup2 copy at descriptor 3
    // survives its exec.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    pid_t helper = 0;
    const int spawned = ::posix_spawn(&helper, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed right after the spawn, whether it succeeded or not, so
    // readAll reaches end of file once the helper's descriptor 3 is closed.
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    if (spawned != 0) {
        ::close(report[0]);
        run.error = std::string("cannot start ") + VEMO_MEASURE_CHILD + ": " + std::strerror(spawned);
        return run;
    }
    const std::string line = readAll(report[0]);
    ::close(report[0]);
    int helperStatus = 0;
    if (::waitpid(helper, &helperStatus, 0) != helper) {
        run.error = std::string("waitpid: ") + std::strerror(errno);
        return run;
    }
    int status = 0;
    long peakKilobytes = 0;
    double user = 0, system = 0;
    // There are two statuses: helperStatus is the helper's own exit, and status is the measured
    // program's raw wait status as written in the line. A line that does not parse into four
    // fields also fails here.
    if (!WIFEXITED(helperStatus) || WEXITSTATUS(helperStatus) != 0 ||
        std::sscanf(line.c_str(), "%d %ld %lf %lf", &status, &peakKilobytes, &user, &system) != 4) {
        run.error = "cannot run " + program + " (status " + std::to_string(helperStatus) + ")";
        return run;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = program + " failed (status " + std::to_string(status) + ")";
        return run;
    }
    run.ok = true;
    run.cpuSeconds = user + system;
    run.peakBytes = static_cast<double>(peakKilobytes) * kBytesPerKilobyte;
    return run;
}

} // namespace stress
