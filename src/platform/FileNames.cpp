/*
 * Splits and rewrites the extension of a path's last component, comparing extensions through
 * equalsIgnoreCase, and asks the system why a path cannot be read. whyUnreadable opens the path
 * without reading from it, checks the kind of file it got, and leans on notRegularFile to describe
 * a file of the wrong kind.
 */
#include "platform/FileNames.h"

#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string_view extensionOf(std::string_view path)
{
    // Only the last component counts, so a dot in a folder name, as in "dir.v/show", gives no
    // extension.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot at the very start of the name gives "" (".profile"), while a trailing dot is an
    // extension of its own ("show." gives ".").
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

bool hasExtension(std::string_view path, std::string_view extension)
{
    return equalsIgnoreCase(extensionOf(path), extension);
}

bool isDesignFileName(std::string_view path)
{
    return hasExtension(path, ".vmd") || hasExtension(path, ".vmx");
}

std::string withExtension(std::string_view path, std::string_view extension)
{
    const std::string_view old = extensionOf(path);
    // The old extension is cut off the end; when there is none, old is empty, the whole path is
    // kept and the new extension is appended.
    std::string result(path.substr(0, path.size() - old.size()));
    // Capitals are used only when the old extension has an upper-case letter and no lower-case
    // one: ".VMD" qualifies, ".Vmd" does not, and an empty extension never does.
    const bool capitals = std::any_of(old.begin(), old.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
                          std::none_of(old.begin(), old.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    for (char c : extension)
        result += capitals && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return result;
}

std::string whyUnreadable(const std::string& path)
{
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; O_CLOEXEC keeps the descriptor
    // from passing to a child process.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return std::strerror(errno);
    struct stat status {};
    std::string reason;
    // A directory opens read-only, so its kind is only found by fstat after the open; reason stays
    // empty for a regular file, and the descriptor is closed on each of these paths.
    if (::fstat(file, &status) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        reason = std::strerror(EISDIR);
    else if (!S_ISREG(status.st_mode))
        reason = notRegularFile(status.st_mode);
    ::close(file);
    return reason;
}

std::string notRegularFile(unsigned mode)
{
    const char* kind = nullptr;
    if (S_ISDIR(mode))
        kind = "a folder";
    else if (S_ISFIFO(mode))
        kind = "a FIFO";
    else if (S_ISSOCK(mode))
        kind = "a socket";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = "a device";
    // A kind matched by none of the tests above gets the general sentence, without saying what it
    // is.
    return kind ? std::string("it is ") + kind + ", not a regular file" : "it is not a regular file";
}

} // namespace platform
