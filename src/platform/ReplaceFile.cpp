#include "platform/ReplaceFile.h"
#include "platform/Printable.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& doing, int error)
{
    throw FileWriteError("cannot " + doing + " " + platform::quoted(path) + ": " + std::strerror(error));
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

// The file a chain of symbolic links leads to (path itself when it is no link). The target need not
// exist: a dangling link is written through like any other.
std::string followLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            fail(path, "follow the link", errno);
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : folderOf(current).append(target);
    }
    fail(path, "follow the link", ELOOP);
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Creates a new temporary file beside path.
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

// Flushes the folder's entry of a renamed file to disk. File systems that cannot sync a folder say
// so with EINVAL; the rename has happened, and that is all they offer.
void syncFolder(const std::string& path)
{
    const std::string folder = folderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void checkReplaceable(const std::string& path)
{
    if (path.empty())
        fail(path, "write", ENOENT);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw FileWriteError("cannot write " + platform::quoted(path) + ": it is " + kindOf(st.st_mode) +
                             ", not a regular file");
    if (path.back() == '/')
        fail(path, "write", EISDIR);
}

std::uint64_t fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::uint64_t replaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    checkReplaceable(path);
    const std::string target = followLinks(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    std::string tempPath;
    const int fd = createTemporary(target, tempPath);
    if (fd < 0)
        fail(path, "create", errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        fail(path, "keep the permissions of", error);
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        fail(path, "create", error);
    }

    errno = 0;
    int error = 0;
    if (!write(file) || std::fflush(file) != 0 || std::ferror(file) != 0)
        error = errno != 0 ? errno : EIO;
    const long size = std::ftell(file);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        fail(path, "write", error);
    }
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(tempPath.c_str());
        fail(path, "replace", error);
    }
    syncFolder(target);
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

std::uint64_t replaceFile(const std::string& path, std::initializer_list<std::string_view> parts)
{
    return replaceFileWith(path, [parts](std::FILE* file) {
        for (const std::string_view part : parts)
            if (std::fwrite(part.data(), 1, part.size(), file) != part.size())
                return false;
        return true;
    });
}

} // namespace platform
