/*
 * Removes what killed batches left beside the movies. clearFor lists each destination folder once,
 * and at that time removes old private folders whose process is gone and caches the names that
 * look like temporaries. For each movie it then deletes only those cached temporaries that belong
 * to that movie and whose writer is gone.
 */
#include "app/batch/StaleFiles.h"

#include "platform/ReplaceFile.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOldPrivateFolder = ".vemo2swf-batch-";

// The process of an old private folder ".vemo2swf-batch-PID-N".
std::optional<int> oldFolderOwner(std::string_view name)
{
    if (!name.starts_with(kOldPrivateFolder))
        return std::nullopt;
    name.remove_prefix(kOldPrivateFolder.size());
    int pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Example: ".vemo2swf-batch-4242-1" gives 4242; a name with no digits there, or with nothing
    // or no '-' after them, is not one.
    if (ec != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '-')
        return std::nullopt;
    return pid;
}

} // namespace

bool processIsGone(int pid)
{
    // Signal 0 only tests whether the process exists. The own id and ids of 0 or below are never
    // called gone, and an error other than ESRCH, such as for a process of another user, counts as
    // running.
    return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void StaleFiles::clearFor(const fs::path& destination)
{
    const std::string folder = destination.parent_path().string();
    auto listed = temporaries_.find(folder);
    if (listed == temporaries_.end()) {
        std::vector<std::string> candidates;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (const std::optional<int> owner = oldFolderOwner(name)) {
                std::error_code removeEc;
                if (processIsGone(*owner) && it->is_directory(removeEc))
                    fs::remove_all(it->path(), removeEc);
            } else if (name.starts_with('.') && name.ends_with(".tmp")) {
                candidates.push_back(name);
            }
        }
        listed = temporaries_.emplace(folder, std::move(candidates)).first;
    }
    const std::string name = destination.filename().string();
    // A removed name leaves the list even when the removal fails, so it is not tried again;
    // temporaries whose writer still runs stay listed for a later call with the same name.
    std::erase_if(listed->second, [&](const std::string& candidate) {
        const std::optional<int> writer = platform::temporaryWriter(candidate, name);
        if (!writer || !processIsGone(*writer))
            return false;
        std::error_code ec;
        fs::remove(fs::path(folder) / candidate, ec);
        return true;
    });
}

} // namespace app
