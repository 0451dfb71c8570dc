/*
 * Content is written to a unique temporary file beside the target, flushed, given ordinary
 * permissions and renamed over the target; the folder is then flushed so that the rename lasts.
 * Any failure removes the temporary file and throws runtime_error with the target's name and
 * strerror's text.
 */
#include "app/BatchAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int error)
{
    throw std::runtime_error("cannot write '" + path.string() + "': " + std::strerror(error));
}

void syncFolderOf(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent, so the current folder is flushed instead.
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// mkostemp makes a file that its owner alone may read; a report is an ordinary file, made as the
// user's file-creation mask says.
mode_t ordinaryFileMode()
{
    // umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view content)
{
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    size_t done = 0;
    int error = 0;
    // Partial writes resume at done, and EINTR retries the call.
    while (done < content.size() && error == 0) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fchmod(fd, ordinaryFileMode()) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Close runs on every path; its error counts only when no earlier step failed.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(path, error);
    }
    syncFolderOf(path);
}

void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        fail(to, errno);
    syncFolderOf(to);
}

} // namespace app
