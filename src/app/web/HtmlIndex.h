// The index page of a batch written with --html: every design converted, with its page, stage size,
// scenes, length, status and warnings; the failed ones with the reason.
#pragma once

#include "app/web/MovieInfo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One design of the batch: the fields of the batch report, plus what was read from its movie.
struct IndexEntry {
    std::filesystem::path source;      // the design file
    std::filesystem::path destination; // the movie (its page is beside it, NAME.html)
    std::string status;                // as the report says it ("ok", "warnings", "failed", ...)
    std::vector<std::string> warnings;
    std::string error; // why it failed; empty when a movie was written
    std::uintmax_t bytes = 0;
    int scenes = 0;
    int frames = 0;                 // of all scenes
    double seconds = 0.0;           // the movie's length when played once (writeHtmlForBatch: frames / rate)
    std::optional<MovieInfo> movie; // read from the movie file; nothing when there is none
    bool hasPage = false;           // NAME.html was written beside the movie
};

// The page's HTML; links are relative to `top` (the folder index.html is written in).
std::string indexPageHtml(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                          const std::string& title);

// Writes `top`/index.html (whole or not at all). Throws platform::FileWriteError.
std::filesystem::path writeIndexPage(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                                     const std::string& title = "Movies");

} // namespace app
