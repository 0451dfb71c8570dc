// What a batch that was killed (kill -9, a power cut) leaves beside its movies: the temporary files
// its workers were writing (".NAME.PID.N.tmp", platform/ReplaceFile) and the private folders of
// older versions (".vemo2swf-batch-PID-N"). A later batch removes those whose process is gone, each
// folder listed once, and only a movie's own temporaries when it is about to write that movie (so
// that another machine writing other movies into a shared folder is never disturbed).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace app {

// Whether no process with this id runs on this machine.
bool processIsGone(int pid);

class StaleFiles {
public:
    // Before the movie at destination is written: removes its stale temporaries.
    void clearFor(const std::filesystem::path& destination);

private:
    std::map<std::string, std::vector<std::string>> temporaries_; // by folder: names that may be temporaries
};

} // namespace app
