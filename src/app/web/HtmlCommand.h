// The --html flag of the command line: written before -e or --batch, it adds a page beside each
// movie (NAME.html) and the player folder in the output's top folder; a batch also gets index.html.
#pragma once

#include "app/web/HtmlIndex.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Where a single export's page goes, worked out before the export runs (loading a design makes its
// folder the current one): the movie as the export resolves it (a relative destination is taken from
// the design's folder) and the page's title (the design's file name without its extension).
struct HtmlTarget {
    std::filesystem::path movie;
    std::string title;
};
HtmlTarget htmlTargetFor(const std::string& source, const std::string& destination);

// After `vemo2swf --html -e`: the page beside the movie and the player in the movie's folder.
// Says what it wrote (a line -q leaves out) and answers 0, or says what failed and answers 1.
int writeHtmlForExport(const HtmlTarget& target);

// After `vemo2swf --html --batch ... -o TOP`: the player copied once into `top`, a page beside each
// movie that was written (entries whose error is empty and whose destination exists; each gets
// `movie` and `hasPage` filled in), then `top`/index.html listing every entry. A page that cannot be
// written, or that exists and was not written by this program (unless `force`), is named in its
// entry's warnings. Answers the number of pages that failed; throws HtmlWriteError when the player
// or the index cannot be written, or index.html is someone else's and `force` is not given (which
// checkPageReplaceable tells before the batch begins).
// `playerSource` is the program's own copy (bundledPlayerDir()).
int writeHtmlForBatch(std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                      const std::filesystem::path& playerSource, bool force = false);

} // namespace app
