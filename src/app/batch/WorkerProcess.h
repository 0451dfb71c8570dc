// A batch's worker process, seen from the batch: the program run as `PROGRAM --batch-worker`, which
// exports the designs it is sent one after the other (WorkerRecord.h). It runs in a process group of
// its own (the terminal's Ctrl-C reaches the batch alone, and ending the worker ends whatever it
// started), with its standard input a pipe of requests, its records on a pipe of their own, and its
// standard output and error in one more pipe that the batch keeps for the failure messages of a
// worker that crashed. It dies with the batch: the kernel sends it SIGKILL when the batch ends in any
// way (PR_SET_PDEATHSIG), and it ends when its requests close.
#pragma once

#include "app/batch/WorkerRecord.h"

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
    // Starts `program --batch-worker` with its address space capped at memoryLimitBytes (0: none).
    // Throws std::system_error when no process or pipe can be made.
    WorkerProcess(const std::string& program, std::uint64_t memoryLimitBytes);
    ~WorkerProcess(); // ends the process group if still running, and waits for the worker
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Asks for one design; false when the worker is gone.
    bool send(const std::string& source, const std::string& destination, bool posters);
    // No more designs: the worker ends once it has answered the last.
    void closeRequests();

    // The pipes to wait on (-1 once closed).
    int recordFd() const { return recordFd_; }
    int outputFd() const { return outputFd_; }
    // Reads what both pipes hold now without waiting.
    void readAvailable();
    // The next complete record line, when one has arrived.
    std::optional<std::string> takeRecordLine();
    // What the worker printed since the last call (its start and its latest lines when it said a lot).
    std::string takeOutput();

    // The worker's end when it has ended; does not wait.
    std::optional<WorkerEnd> poll();
    // Kills the worker's process group and waits for the worker.
    WorkerEnd kill();
    pid_t pid() const { return pid_; }

private:
    void closeFd(int& fd);
    void keepOutput(const char* data, size_t size);

    pid_t pid_ = -1;
    int requestFd_ = -1;
    int recordFd_ = -1;
    int outputFd_ = -1;
    std::string records_;
    std::string output_;
    std::optional<WorkerEnd> end_;
};

// The signal's name as strsignal gives it ("Segmentation fault").
std::string signalName(int signal);

} // namespace app
