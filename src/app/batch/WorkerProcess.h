// One export in a process of its own: the design model keeps process-wide state, and a crash, a hang
// or an exhausted memory limit in one design must not touch the others. The worker runs in its own
// process group (so that ending it ends whatever it started), with standard input from /dev/null and
// standard output and error in one pipe that the batch reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace app {

// How a worker ended.
struct WorkerEnd {
    bool signalled = false; // killed by a signal (code is the signal) or exited (code is the status)
    int code = 0;
};

class WorkerProcess {
public:
    // Starts argv[0] with argv. memoryLimitBytes (0: none) caps the worker's address space. When the
    // program cannot be started the worker exits with 127 after printing startFailure. Throws
    // std::system_error when no process or pipe can be made.
    WorkerProcess(const std::vector<std::string>& argv, std::uint64_t memoryLimitBytes,
                  const std::string& startFailure);
    ~WorkerProcess(); // ends the process group if still running, and waits for it
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // The read end of the output pipe, -1 once the worker closed it.
    int outputFd() const { return fd_; }
    // Reads what the pipe holds now without waiting (the pipe is non-blocking).
    void readOutput();
    // The worker's end when it has ended; does not wait.
    std::optional<WorkerEnd> poll();
    // Kills the worker's process group and waits for the worker.
    WorkerEnd kill();

    const std::string& output() const { return output_; }

private:
    void closeOutput();
    void keep(const char* data, size_t size);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
    std::optional<WorkerEnd> end_;
};

// The signal's name as strsignal gives it ("Segmentation fault").
std::string signalName(int signal);

} // namespace app
