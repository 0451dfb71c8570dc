// What a batch is asked to do, as the command line's tables read it (app/Commands.h):
//   vemo2swf --batch [OPTIONS] SOURCE... -o OUTDIR
//   vemo2swf --batch [OPTIONS] --jobs FILE        (also: vemo2swf --jobs FILE [OPTIONS])
#pragma once

#include "app/batch/Shard.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct BatchOptions {
    std::vector<std::filesystem::path> sources;  // design files and folders searched recursively
    std::vector<std::filesystem::path> jobFiles; // --jobs FILE, one or more
    std::optional<std::filesystem::path>
        outputFolder;                            // -o OUTDIR (with job files: where their movies must stay)
    std::optional<std::filesystem::path> report; // --report FILE
    int workers = 0;                             // -j N; 0: one per core
    double timeoutSeconds = 600;                 // --timeout SECONDS; 0: none
    std::optional<std::uint64_t> memoryLimitMb;  // --memory-limit MB; 0: none; unset: the default
    bool force = false;                          // --force: convert up-to-date designs too
    std::string worker;                          // --worker PROGRAM (another vemo2swf); "": this one
    bool html = false;                           // --html: pages and index.html
    bool thumbnails = false;                     // --thumbnails: a poster and a thumbnail beside each movie
    std::optional<Shard> shard;                  // --shard K/N: this machine's share of the batch
};

// A batch that cannot be run as asked (a source that does not exist, a job file that cannot be read);
// the message says why (exit status 2).
class BatchUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace app
