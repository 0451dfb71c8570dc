// The movies a batch's workers wrote, put in place by a few threads of the batch: each is flushed to
// disk and renamed over its destination (platform::commitReplacement) while the workers go on with
// the next designs. Flushes that wait at the same time are written by the file system together (one
// journal commit for many files), so the movies cost the disk about one wait for many, where a worker
// that flushed its own would wait for the disk once a movie.
#pragma once

#include "app/batch/BatchPlan.h"
#include "platform/ReplaceFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace app {

class MovieCommits {
public:
    struct Done {
        BatchTask task;
        std::string error; // why the movie could not be put in place; "" when it is
    };

    MovieCommits();  // starts the thread; throws std::system_error when it cannot
    ~MovieCommits(); // puts in place what is queued, then ends the thread
    MovieCommits(const MovieCommits&) = delete;
    MovieCommits& operator=(const MovieCommits&) = delete;

    void add(BatchTask task, platform::PendingReplacement movie);
    // Readable whenever a movie was put in place since the last takeDone (for poll).
    int readyFd() const { return wakeRead_; }
    std::vector<Done> takeDone();
    // Whether a movie is queued or being put in place.
    bool busy() const;
    // Waits until everything queued is in place.
    void finish();

private:
    void run();
    void stop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<BatchTask, platform::PendingReplacement>> queue_;
    std::vector<Done> done_;
    std::size_t working_ = 0;
    bool stopping_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::vector<std::thread> threads_;
};

} // namespace app
