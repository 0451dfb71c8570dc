/*
 * Replaces a file atomically. ReplacingFile follows symbolic links to the real destination and
 * writes into a new temporary file beside it; commit flushes and syncs that file, renames it over
 * the destination and syncs the folder. While a DeferredReplace exists, registered in a file-level
 * pointer, commit skips the sync and rename and hands the finished temporary to it, and
 * commitReplacement puts it in place later. Each failure removes the temporary and throws
 * FileWriteError carrying the quoted path and the system's reason.
 */
#include "platform/ReplaceFile.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& doing, int error)
{
    // Messages read as "cannot write 'out.swf': " followed by the strerror text.
    throw FileWriteError("cannot " + doing + " " + platform::quoted(path) + ": " + std::strerror(error));
}

// The folder part of path with its trailing slash ("" for a bare file name).
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept so a name can be appended directly: "a/b/c.swf" gives "a/b/".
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
    // Stops after 40 hops with ELOOP, so a cycle of links fails instead of looping forever.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A path that does not exist, or that is not a link, ends the chain there.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            fail(path, "follow the link", errno);
        target.resize(static_cast<std::size_t>(length));
        // A relative target is resolved against the link's own folder, not the working directory.
        current = target.front() == '/' ? target : folderOf(current).append(target);
    }
    fail(path, "follow the link", ELOOP);
}

// A shortened name keeps the temporary name within the file-name limit whatever the destination's.
constexpr std::size_t kTemporaryStem = 100;
constexpr std::string_view kTemporaryEnd = ".tmp";

// Creates a new temporary file beside path: ".NAME.PID.N.tmp".
int createTemporary(const std::string& path, std::string& tempPath)
{
    // Cuts the name to kTemporaryStem bytes and adds the process id; "out/show.swf" in process 42
    // tries "out/.show.swf.42.0.tmp", then .1, and so on.
    const std::string stem = folderOf(path) + "." + fileNameOf(path).substr(0, kTemporaryStem) + "." +
                             std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(attempt) + ".tmp";
        // O_EXCL makes creation fail on an existing name instead of reusing it, and only EEXIST
        // moves on to the next number.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // When all 100 names are taken, the failure is reported as EEXIST.
    errno = EEXIST;
    return -1;
}

// The deferral in force (DeferredReplace), if any.
DeferredReplace* deferral = nullptr;

} // namespace

void flushFolder(const std::string& folder)
{
    // File systems that cannot flush a folder say so with EINVAL; the rename has happened, and that
    // is all they offer.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file-level pointer tracks one deferral: construction registers this one and destruction
// clears it.
DeferredReplace::DeferredReplace()
{
    deferral = this;
}

DeferredReplace::~DeferredReplace()
{
    // A replacement that was never committed is deleted, leaving its destination untouched.
    if (pending_)
        ::unlink(pending_->temporary.c_str());
    deferral = nullptr;
}

std::optional<PendingReplacement> DeferredReplace::take()
{
    // Hands the pending replacement to the caller, leaving nothing for the destructor to delete.
    return std::exchange(pending_, std::nullopt);
}

void DeferredReplace::keep(PendingReplacement pending)
{
    // Keeping a second replacement deletes the earlier temporary, so only the latest one is kept.
    if (pending_)
        ::unlink(pending_->temporary.c_str());
    pending_ = std::move(pending);
}

void commitReplacement(const PendingReplacement& pending)
{
    // The deferred commit skipped the sync, so the temporary is synced here before the rename puts
    // it in place.
    const int fd = ::open(pending.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fsync(fd) != 0)
        error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error != 0) {
        ::unlink(pending.temporary.c_str());
        fail(pending.path, "write", error);
    }
    if (std::rename(pending.temporary.c_str(), pending.target.c_str()) != 0) {
        error = errno;
        ::unlink(pending.temporary.c_str());
        fail(pending.path, "replace", error);
    }
}

void checkReplaceable(const std::string& path)
{
    // An empty path is reported as ENOENT.
    if (path.empty())
        fail(path, "write", ENOENT);
    struct stat st {};
    // An existing path must be a regular file, while one that does not exist yet is allowed.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw FileWriteError("cannot write " + platform::quoted(path) + ": " + notRegularFile(st.st_mode));
    // A trailing slash names a folder even when nothing exists there yet.
    if (path.back() == '/')
        fail(path, "write", EISDIR);
}

void checkWritable(const std::string& path)
{
    checkReplaceable(path);
    std::string tempPath;
    // Tests writability by creating and removing a temporary in the real destination's folder, the
    // same place a ReplacingFile would write.
    const int fd = createTemporary(followLinks(path), tempPath);
    if (fd < 0)
        fail(path, "create", errno);
    ::close(fd);
    ::unlink(tempPath.c_str());
}

// Parses ".NAME.PID.N.tmp", where NAME is the name cut to kTemporaryStem bytes, and answers the
// PID: ".show.swf.42.3.tmp" with the name "show.swf" gives 42.
std::optional<int> temporaryWriter(std::string_view candidate, std::string_view name)
{
    const std::string_view stem = name.substr(0, kTemporaryStem);
    if (!candidate.starts_with('.') || !candidate.ends_with(kTemporaryEnd))
        return std::nullopt;
    candidate.remove_prefix(1);
    candidate.remove_suffix(kTemporaryEnd.size());
    if (!candidate.starts_with(stem) || candidate.size() <= stem.size() || candidate[stem.size()] != '.')
        return std::nullopt;
    candidate.remove_prefix(stem.size() + 1);
    // PID.N
    const std::size_t dot = candidate.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == candidate.size())
        return std::nullopt;
    // At most nine digits, so stoi cannot overflow.
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(candidate.substr(0, dot)) || !digits(candidate.substr(dot + 1)))
        return std::nullopt;
    return std::stoi(std::string(candidate.substr(0, dot)));
}

std::uint64_t fileSize(const std::string& path)
{
    struct stat st {};
    // Answers 0 when the file cannot be examined.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    // The same device and inode mean the same file, even when it is reached under different names
    // or links.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path)
{
    checkReplaceable(path);
    target_ = followLinks(path);
    struct stat old {};
    // Records whether a file already exists to take permissions from.
    const bool replacing = ::stat(target_.c_str(), &old) == 0;

    const int fd = createTemporary(target_, tempPath_);
    if (fd < 0) {
        // Cleared so that discard does not unlink a name this object failed to create.
        tempPath_.clear();
        fail(path, "create", errno);
    }
    // The new file gets the old one's permission bits; a new destination keeps the 0666 creation
    // mode minus the umask.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        discard();
        fail(path, "keep the permissions of", error);
    }
    // Once fdopen succeeds the FILE owns fd; before that, each failure closes fd itself.
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(fd);
        discard();
        fail(path, "create", error);
    }
}

ReplacingFile::~ReplacingFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
    // An uncommitted file is closed and its temporary removed, leaving the destination as it was.
    discard();
}

void ReplacingFile::discard()
{
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

std::uint64_t ReplacingFile::commit()
{
    // A second commit finds file_ already null.
    if (file_ == nullptr || tempPath_.empty())
        throw std::logic_error("a replacing file is committed once");
    // errno is cleared so that a stream failure which sets no errno is reported as EIO.
    errno = 0;
    int error = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
        error = errno != 0 ? errno : EIO;
    // Seeking to the end lets ftell give the full length even after writes that seeked backwards.
    if (error == 0 && std::fseek(file_, 0, SEEK_END) != 0)
        error = errno;
    const long size = std::ftell(file_);
    // Deferred: the new file stays complete beside its destination for commitReplacement.
    if (error == 0 && !deferral && ::fsync(::fileno(file_)) != 0)
        error = errno;
    // The stream is closed even after an error, so file_ is null from here on.
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        discard();
        fail(path_, "write", error);
    }
    if (deferral) {
        // The temporary's name moves into the deferral, leaving tempPath_ empty so neither discard
        // nor the destructor deletes it.
        deferral->keep({path_, target_, std::exchange(tempPath_, std::string())});
        return size < 0 ? 0 : static_cast<std::uint64_t>(size);
    }
    // rename swaps the target in one step, so a reader sees either the old file or the complete
    // new one.
    if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        error = errno;
        discard();
        fail(path_, "replace", error);
    }
    tempPath_.clear();
    // Syncing the folder makes the rename itself durable.
    flushFolder(folderOf(target_));
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

std::uint64_t replaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    ReplacingFile out(path);
    errno = 0;
    // errno is cleared so a writer failing without setting it reports EIO, and when fail throws,
    // the ReplacingFile's destructor removes the temporary.
    if (!write(out.file())) {
        const int error = errno != 0 ? errno : EIO;
        fail(path, "write", error);
    }
    return out.commit();
}

std::uint64_t replaceFile(const std::string& path, std::initializer_list<std::string_view> parts)
{
    // The writer stops at the first short fwrite and reports failure.
    return replaceFileWith(path, [parts](std::FILE* file) {
        for (const std::string_view part : parts)
            if (std::fwrite(part.data(), 1, part.size(), file) != part.size())
                return false;
        return true;
    });
}

} // namespace platform
