/*
 * Writes a movie to a file through a buffered stdio stream, patches early bytes with positioned
 * writes on the descriptor, and commits the replacement file. Platform file errors are rethrown as
 * WriteError. writeFileReplacing writes the byte pieces in order and then commits.
 */
#include "flash/FMovieFile.h"

#include "flash/FErrors.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace flash {

namespace {

// The file's own buffer: a movie is written in blocks of tens of kilobytes.
constexpr std::size_t kFileBuffer = std::size_t{1} << 16;

platform::ReplacingFile open(const std::string& path)
{
    try {
        return platform::ReplacingFile(path);
    } catch (const platform::FileWriteError& e) {
        throw WriteError(e.what());
    }
}

} // namespace

FMovieFile::FMovieFile(const std::string& path) : file_(open(path))
{
    std::setvbuf(file_.file(), nullptr, _IOFBF, kFileBuffer);
}

void FMovieFile::fail(const char* doing) const
{
    // errno is cleared before each call; if a failing call left it at zero, EIO is used instead so
    // that the message still names a reason.
    const int error = errno != 0 ? errno : EIO;
    throw WriteError(std::string("cannot ") + doing + " '" + file_.path() + "': " + std::strerror(error));
}

void FMovieFile::put(std::span<const std::uint8_t> bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.file()) != bytes.size())
        fail("write");
}

void FMovieFile::patch(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // Written through the descriptor, after the stream's buffer: the stream's position stays at the end.
    errno = 0;
    // Flushing first gets the buffered bytes to the file, so a later flush of older buffered data
    // cannot overwrite the patch.
    if (std::fflush(file_.file()) != 0)
        fail("write");
    const ssize_t done =
        ::pwrite(::fileno(file_.file()), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (done < 0 || static_cast<std::size_t>(done) != bytes.size())
        fail("write");
}

std::uint64_t FMovieFile::commit()
{
    try {
        return file_.commit();
    } catch (const platform::FileWriteError& e) {
        throw WriteError(e.what());
    }
}

void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts)
{
    FMovieFile file(path);
    for (const std::span<const std::uint8_t> part : parts)
        file.write(part);
    file.commit();
}

} // namespace flash
