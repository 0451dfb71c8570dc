// Writing a file so that a failure or a crash never costs the user what was there before: the bytes
// go to a new file beside the destination, which takes the destination's place only once it is
// complete and on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A file could not be written, or the destination may not be replaced; the message names the path
// and the reason.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file being written beside its destination, which takes the destination's place at commit:
// - A new file is made with the usual permissions (0666 less the umask); an existing file keeps its
//   permission bits.
// - A symbolic link stays a link: the file it leads to is replaced.
// - The new file is flushed to disk before it takes the old one's place, and the folder after.
// - An existing destination that is not a regular file (a folder, a device, a FIFO, a socket) is
//   refused, and nothing is written.
// Until commit the destination is untouched. A ReplacingFile destroyed without a successful commit
// (a failure, an exception on the way) removes its temporary file, so nothing partial is ever left.
// Failures raise FileWriteError naming the destination and the reason.
class ReplacingFile {
public:
    // Creates the temporary file (refusing a destination that is not a regular file).
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The temporary file, open for writing (and for seeking back over what was written).
    std::FILE* file() const { return file_; }
    const std::string& path() const { return path_; }
    // Flushes the file to disk and puts it in the destination's place; answers its size. A write
    // error the stream has recorded fails the commit.
    std::uint64_t commit();

private:
    void discard();

    std::string path_;     // as given, for messages
    std::string target_;   // the file the path leads to
    std::string tempPath_; // empty once committed or discarded
    std::FILE* file_ = nullptr;
};

// Writes the file at path through write(file), which answers whether every byte was accepted, and
// answers the number of bytes written, as a ReplacingFile does.
std::uint64_t replaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The same for bytes given in parts, written one after the other.
std::uint64_t replaceFile(const std::string& path, std::initializer_list<std::string_view> parts);

// Throws FileWriteError when path exists and is not a regular file (after following links):
// what replaceFile refuses, checked before any work is done.
void checkReplaceable(const std::string& path);

// Throws FileWriteError when no file can be made beside path (a missing or read-only folder): a
// temporary file is made there and removed again, before any work is done. Also checks what
// checkReplaceable checks.
void checkWritable(const std::string& path);

// The temporary file of replaceFileWith for the file named `name` (its name alone): whether
// `candidate` (a name in the same folder) is one, and which process made it.
std::optional<int> temporaryWriter(std::string_view candidate, std::string_view name);

// A new file written whole beside its destination and not yet in its place (see DeferredReplace).
struct PendingReplacement {
    std::string path;      // the destination as given, for messages
    std::string target;    // the file it replaces (links at the destination followed)
    std::string temporary; // the new file, complete
};

// Many files written one after the other (a batch's worker): while one of these lives, replaceFileWith
// writes the new file whole beside its destination, as always, but leaves it there, neither flushed
// to disk nor renamed; take() hands it on, and commitReplacement puts it in place, later or in another
// process, so that many files wait for the disk together instead of one after the other. A new file
// that is never taken is removed. One at a time, in one thread.
class DeferredReplace {
public:
    DeferredReplace();
    ~DeferredReplace();
    DeferredReplace(const DeferredReplace&) = delete;
    DeferredReplace& operator=(const DeferredReplace&) = delete;

    // The file written since the last call, if any.
    std::optional<PendingReplacement> take();

    // For replaceFileWith.
    void keep(PendingReplacement pending);

private:
    std::optional<PendingReplacement> pending_;
};

// Puts a pending new file in place as replaceFileWith would have: flushed to disk, then renamed over
// its target. Its folder is left for flushFolder. On failure the new file is removed, the target
// stays as it was, and FileWriteError says why. Safe to call from any thread.
void commitReplacement(const PendingReplacement& pending);

// Flushes a folder's entries to disk (after renames into it).
void flushFolder(const std::string& folder);

// The size of the file at path (after following links); 0 when it cannot be read.
std::uint64_t fileSize(const std::string& path);

// Whether both paths name the same existing file (after resolving links: same device and inode).
bool sameFile(const std::string& a, const std::string& b);

} // namespace platform
