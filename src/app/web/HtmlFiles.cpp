#include "app/web/HtmlFiles.h"
#include "platform/Printable.h"

#include "platform/DataDir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace app {

namespace {

std::string systemReason()
{
    return std::strerror(errno);
}

std::string quoted(const std::filesystem::path& path)
{
    return platform::quoted(path.string());
}

// Removes a path on scope exit unless released.
class RemoveOnExit {
public:
    explicit RemoveOnExit(std::filesystem::path path) : path_(std::move(path)) {}
    ~RemoveOnExit()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    void release() { path_.clear(); }

private:
    std::filesystem::path path_;
};

// The copy at `target` has every file of `source` at the same size, and the same package.json (which
// names the player's version).
bool sameFiles(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const std::filesystem::path copy = target / entry.path().lexically_relative(source);
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, error)) ||
            std::filesystem::file_size(copy, error) != entry.file_size(error))
            return false;
    }
    if (error)
        return false;
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return read(source / "package.json") == read(target / "package.json");
}

// Gives each file below `target` the modification time of its original below `source`: a
// compressed copy of a file is only sent while it is as new as the file.
void keepModificationTimes(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::error_code& error)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source, error)) {
        if (error || !entry.is_regular_file(error))
            continue;
        const auto time = entry.last_write_time(error);
        if (!error)
            std::filesystem::last_write_time(target / entry.path().lexically_relative(source), time, error);
        if (error)
            return;
    }
}

} // namespace

std::filesystem::path bundledPlayerDir()
{
    std::filesystem::path dir = platform::dataFile(kPlayerFolder);
    std::error_code error;
    if (!std::filesystem::is_regular_file(dir / kPlayerScript, error))
        throw HtmlWriteError("the web player is missing (no " + quoted(dir / kPlayerScript) +
                             "): build or install vemo2swf with it (npm ci fetches it)");
    return dir;
}

std::filesystem::path copyPlayer(const std::filesystem::path& playerSource, const std::filesystem::path& top)
{
    std::filesystem::path target = top / kPlayerFolder;
    if (sameFiles(playerSource, target))
        return target; // copied by an earlier export into the same folder
    // Hidden names beside the player folder: ".player.new" and ".player.old".
    const std::string hidden = std::string(".").append(kPlayerFolder);
    const std::filesystem::path fresh = top / (hidden + ".new");
    const std::filesystem::path old = top / (hidden + ".old");
    std::error_code error;
    std::filesystem::remove_all(fresh, error);
    RemoveOnExit cleanup(fresh);
    std::filesystem::create_directories(fresh, error);
    if (!error)
        std::filesystem::copy(playerSource, fresh, std::filesystem::copy_options::recursive, error);
    if (!error)
        keepModificationTimes(playerSource, fresh, error);
    if (error)
        throw HtmlWriteError("cannot copy the web player into " + quoted(target) + ": " + error.message());
    // Swap the old copy out, the new one in, then drop the old one.
    std::filesystem::remove_all(old, error);
    const bool hadOld = std::filesystem::exists(std::filesystem::symlink_status(target, error));
    if (hadOld && std::rename(target.c_str(), old.c_str()) != 0)
        throw HtmlWriteError("cannot replace " + quoted(target) + ": " + systemReason());
    if (std::rename(fresh.c_str(), target.c_str()) != 0) {
        const std::string reason = systemReason();
        if (hadOld)
            std::rename(old.c_str(), target.c_str());
        throw HtmlWriteError("cannot copy the web player into " + quoted(target) + ": " + reason);
    }
    cleanup.release();
    std::filesystem::remove_all(old, error);
    return target;
}

} // namespace app
