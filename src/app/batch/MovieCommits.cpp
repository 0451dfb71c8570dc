/*
 * Puts finished movies in place on a pool of threads. add queues a task with its pending
 * replacement, and a thread commits it with platform::commitReplacement and moves it, with any
 * error, to the done list. Each completion writes a byte to a non-blocking pipe, so the batch can
 * wait on wakeRead_ alongside other descriptors and then call takeDone. finish blocks until the
 * queue is empty and no commit is running.
 */
#include "app/batch/MovieCommits.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace app {

namespace {

// How many movies are flushed at the same time: enough for the file system to write many in one
// journal commit while the workers keep it busy.
constexpr int kFlushingThreads = 8;

} // namespace

MovieCommits::MovieCommits()
{
    int fds[2];
    // The pipe is non-blocking so that takeDone's drain stops once it is empty and a full pipe
    // never blocks a thread. The bytes only wake the reader; the results live in done_.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    try {
        for (int i = 0; i < kFlushingThreads; ++i)
            threads_.emplace_back([this] { run(); });
    } catch (...) {
        stop();
        throw;
    }
}

MovieCommits::~MovieCommits()
{
    stop();
}

void MovieCommits::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Threads leave only once the queue is empty, so stopping waits for every queued movie to be
    // committed.
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void MovieCommits::add(BatchTask task, platform::PendingReplacement movie)
{
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(task), std::move(movie));
    }
    changed_.notify_all();
}

std::vector<MovieCommits::Done> MovieCommits::takeDone()
{
    char drain[64];
    // Wake bytes are drained before the list is taken, so a byte written after this point always
    // belongs to a result that is still to be collected.
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

bool MovieCommits::busy() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty() || working_ != 0;
}

void MovieCommits::finish()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && working_ == 0; });
}

void MovieCommits::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and everything is in place
        auto [task, movie] = std::move(queue_.front());
        queue_.pop_front();
        ++working_;
        // The lock is released during the commit so that other threads can flush at the same time
        // and add is not blocked.
        lock.unlock();
        Done done{std::move(task), {}};
        try {
            platform::commitReplacement(movie);
        } catch (const platform::FileWriteError& e) {
            done.error = e.what();
        }
        lock.lock();
        done_.push_back(std::move(done));
        --working_;
        // The byte is written under the lock after the push, so a reader it wakes finds the result
        // in done_.
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, "x", 1);
        changed_.notify_all();
    }
}

} // namespace app
