// The index page of a batch written with --html: every design converted, with its page, stage size,
// scenes, length, size, status and warnings; the failed ones with the reason. Designs are named by
// their path inside the archive, never by where the archive lies on this computer, so the folder can
// be published as it is.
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

// The index's file name in the batch's output folder.
inline constexpr const char* kIndexPage = "index.html";

// What the index shows of one design, each field ready to be laid out (a table row today).
struct IndexRow {
    std::string design; // its path inside the archive ("a/intro.vmd"): see archiveName
    std::string name;   // its file name ("intro.vmd") and its folder inside the archive ("a", or "")
    std::string folder;
    std::string page;      // the link to its page from the index, or "" when it has none
    std::string thumbnail; // the link to its thumbnail (NAME.thumb.png beside the movie), or ""
    std::string stage;     // "480 × 320", or "" when the movie could not be read
    std::string scenes;    // "" for a failed design, as are length and size
    std::string length;    // "12.2 s"
    std::string size;      // "14.3 kB"
    std::string status;
    bool failed = false;
    std::vector<std::string> notes; // the reason it failed, then its warnings; no local paths
};

// A design's path inside the archive, with forward slashes: the folder of its movie below `top`
// (a batch over folders puts each movie at the design's place in its folder) and the design's file
// name; just the file name when the movie lies outside `top`.
std::string archiveName(const IndexEntry& entry, const std::filesystem::path& top);

// `text` (a message about `entry`) with the design's, the movie's and their folders' places on this
// computer replaced by their names inside the archive.
std::string withoutLocalPaths(const std::string& text, const IndexEntry& entry,
                              const std::filesystem::path& top);

// A size as people read it: "850 B", "14.3 kB", "2.1 MB", "1.4 GB" (powers of 1000).
std::string sizeText(std::uintmax_t bytes);

IndexRow indexRow(const IndexEntry& entry, const std::filesystem::path& top);

// The page's HTML; links are relative to `top` (the folder index.html is written in). A table of
// the designs, or, when thumbnails were drawn (--thumbnails), a gallery of them; either way with a
// box that narrows the list by name and by status (plain JavaScript, no outside requests).
std::string indexPageHtml(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                          const std::string& title);

// Whether `page` is missing or a page this program wrote (it carries the program's generator mark):
// only those are replaced without being told to.
bool replaceablePage(const std::filesystem::path& page);

// Throws HtmlWriteError when `page` exists, was not written by this program, and `force` is not
// given: checked before a batch does any work, and again before the page is written.
void checkPageReplaceable(const std::filesystem::path& page, bool force);

// Writes `top`/index.html (whole or not at all). Throws platform::FileWriteError, and HtmlWriteError
// for an index.html of someone else's without `force`.
std::filesystem::path writeIndexPage(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                                     bool force = false, const std::string& title = "Movies");

} // namespace app
