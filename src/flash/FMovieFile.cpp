#include "flash/FMovieFile.h"

#include "flash/FErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace flash {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& doing, int error)
{
    throw WriteError("cannot " + doing + " \"" + path + "\": " + std::strerror(error));
}

// The folder part of path with its trailing slash ("" for a bare file name).
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new temporary file beside path; the file mode follows the umask like any new file.
int createTemporary(const std::string& path, std::string& tempPath)
{
    // A shortened name keeps the temporary name within the file-name limit whatever the destination's.
    const std::string stem =
        folderOf(path) + "." + fileNameOf(path).substr(0, 100) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(attempt) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts)
{
    if (path.empty())
        fail(path, "write the movie to", ENOENT);
    if (path.back() == '/')
        fail(path, "write the movie to", EISDIR);

    std::string tempPath;
    const int fd = createTemporary(path, tempPath);
    if (fd < 0)
        fail(path, "create the movie", errno);

    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        fail(path, "create the movie", error);
    }

    errno = 0;
    bool written = true;
    for (const std::span<const std::uint8_t> part : parts)
        written = written && (part.empty() || std::fwrite(part.data(), 1, part.size(), file) == part.size());
    int error = 0;
    if (!written || std::fflush(file) != 0 || std::ferror(file) != 0)
        error = errno != 0 ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        fail(path, "write the movie", error);
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(tempPath.c_str());
        fail(path, "replace the movie", error);
    }
}

} // namespace flash
