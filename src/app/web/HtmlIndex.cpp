/*
 * Builds the index page of a batch. Each IndexEntry becomes an IndexRow, with archive-relative
 * names, formatted sizes and lengths, and messages whose local paths are rewritten. row turns each
 * IndexRow into a table row, and indexPageHtml wraps the rows with a summary count. writeIndexPage
 * writes the file, and it and checkPageReplaceable refuse a page that lacks the generator mark
 * unless forced; only the start of a page is read to find that mark.
 */
#include "app/web/HtmlIndex.h"

#include "app/web/HtmlFiles.h"
#include "app/web/HtmlPage.h"
#include "app/web/HtmlText.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <utility>

namespace app {

namespace {

// How much of a page's start is read to find the generator mark (it is in the head, near the top).
constexpr std::size_t kMarkSearchBytes = 4096;

// One decimal and a unit, e.g. 2.5 → "2.5 s".
std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

// Every occurrence of `from` in `text` replaced by `to`.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty `from` matches at every position, so it is left alone rather than looped over.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a `to` containing `from` is not replaced
    // again: "a" → "aa" on "xa" yields "xaa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The movie's folder below `top` ("a/b"), or nothing when the movie is not below `top`.
std::optional<std::filesystem::path> folderBelow(const IndexEntry& entry, const std::filesystem::path& top)
{
    // Both sides are made absolute and normalized, so "out/./a/x.swf" against "out" gives
    // "a/x.swf". A movie outside top starts with "..", and paths with no relative form (different
    // roots) give an empty path.
    const std::filesystem::path relative =
        std::filesystem::absolute(entry.destination)
            .lexically_normal()
            .lexically_relative(std::filesystem::absolute(top).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    // Drops the movie's own file name: "a/b/x.swf" → "a/b".
    return relative.parent_path();
}

std::string withSlash(const std::filesystem::path& folder)
{
    std::string text = folder.generic_string();
    // An empty folder stays empty so it prefixes nothing; "a/b" → "a/b/".
    return text.empty() || text.back() == '/' ? text : text + "/";
}

std::string row(const IndexRow& r)
{
    // The status also goes into a data attribute, besides its own cell below.
    std::string html = r.failed ? "<tr class=\"failed\"" : "<tr";
    html += " data-status=\"" + escapeHtml(r.status) + "\">";
    const std::string name = escapeHtml(r.design);
    html += r.page.empty() ? "<td>" + name + "</td>"
                           : "<td><a href=\"" + escapeHtml(r.page) + "\">" + name + "</a></td>";
    // Empty fields (a failed design's scenes, length, size) still get a cell, so the columns stay
    // aligned with the header.
    for (const std::string* cell : {&r.stage, &r.scenes, &r.length, &r.size, &r.status})
        html += "<td>" + escapeHtml(*cell) + "</td>";
    html += "<td>";
    if (r.failed && !r.notes.empty())
        html += escapeHtml(r.notes.front());
    // For a failed design the first note is the error, shown as plain text, and the rest are
    // warnings in a list. A failed design with 3 notes shows the error, then a list of 2.
    const std::size_t firstWarning = r.failed && !r.notes.empty() ? 1 : 0;
    if (r.notes.size() > firstWarning) {
        html += "<ul>";
        for (std::size_t i = firstWarning; i < r.notes.size(); ++i)
            html += "<li>" + escapeHtml(r.notes[i]) + "</li>";
        html += "</ul>";
    }
    return html + "</td></tr>\n";
}

} // namespace

// With top "/out", destination "/out/a/intro.swf" and source ".../intro.vmd" this gives
// "a/intro.vmd"; with the movie outside top it gives "intro.vmd".
std::string archiveName(const IndexEntry& entry, const std::filesystem::path& top)
{
    const std::optional<std::filesystem::path> folder = folderBelow(entry, top);
    const std::filesystem::path name = entry.source.filename();
    return (folder ? *folder / name : name).generic_string();
}

std::string withoutLocalPaths(const std::string& text, const IndexEntry& entry,
                              const std::filesystem::path& top)
{
    const std::filesystem::path source = std::filesystem::absolute(entry.source).lexically_normal();
    const std::filesystem::path movie = std::filesystem::absolute(entry.destination).lexically_normal();
    const std::filesystem::path output = std::filesystem::absolute(top).lexically_normal();
    const std::filesystem::path name = archiveName(entry, top);
    // Each pair maps a local form to its archive form: the design's path, the movie's path to its
    // path below top, and the design's folder (with slash) to its archive folder.
    std::vector<std::pair<std::string, std::string>> places = {
        {source.string(), name.generic_string()},
        {movie.string(), movie.lexically_relative(output).generic_string()},
        {withSlash(source.parent_path()), withSlash(name.parent_path())},
    };
    // The archive's own folder: the design's folder less the folders of its name inside the archive.
    std::filesystem::path archive = source.parent_path();
    bool namesMatch = true;
    const std::filesystem::path inside = name.parent_path();
    // Walks the archive folders from the innermost out, taking one folder off the design's folder
    // for each. Design "/home/u/arc/a/intro.vmd" named "a/intro.vmd" leaves "/home/u/arc/", which
    // is mapped to "". If any folder name differs, that mapping is not added.
    for (auto part = inside.end(); part != inside.begin();) {
        --part;
        namesMatch = namesMatch && archive.filename() == *part;
        archive = archive.parent_path();
    }
    if (namesMatch)
        places.emplace_back(withSlash(archive), "");
    // The output folder with its slash maps to "", so paths below it read as relative to the
    // index.
    places.emplace_back(withSlash(output), "");
    // Messages quote names with their odd characters escaped: those forms too.
    for (std::size_t i = 0, count = places.size(); i < count; ++i) {
        const std::string from = platform::quoted(places[i].first);
        if (from.size() > 2 && from.substr(1, from.size() - 2) != places[i].first) {
            const std::string to = platform::quoted(places[i].second);
            places.emplace_back(from.substr(1, from.size() - 2), to.substr(1, to.size() - 2));
        }
    }
    // The longest first: the output folder may lie inside the archive's, or the other way round.
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string result = text;
    for (const auto& [from, to] : places) {
        // A bare "/" (the root as archive or output folder) is skipped, since replacing it would
        // strip every slash from the message.
        if (from != "/")
            replaceAll(result, from, to);
    }
    return result;
}

// Below 1000 bytes the exact count is shown. Otherwise the value is divided by 1000 per unit:
// 14300 → "14.3 kB". The 0.05 margin steps up where rounding would print 1000.0: 999960 → 999.96 →
// 0.99996 → "1.0 MB". TB is the largest unit.
std::string sizeText(std::uintmax_t bytes)
{
    constexpr std::array<const char*, 4> kUnits = {"kB", "MB", "GB", "TB"};
    constexpr double kStep = 1000.0;
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    double value = static_cast<double>(bytes) / kStep;
    std::size_t unit = 0;
    while (value >= kStep - 0.05 && unit + 1 < kUnits.size()) {
        value /= kStep;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits.at(unit));
    return text;
}

IndexRow indexRow(const IndexEntry& entry, const std::filesystem::path& top)
{
    IndexRow r;
    r.design = archiveName(entry, top);
    // Failure is decided by the error text, not by the status string.
    r.failed = !entry.error.empty();
    r.status = entry.status;
    // Only a design that succeeded and has a written page gets a link, made relative to top.
    if (!r.failed && entry.hasPage)
        r.page = relativeHref(top, moviePagePath(entry.destination));
    // The stage size is shown whenever the movie was read, even for a failed design.
    if (entry.movie)
        r.stage = std::to_string(entry.movie->width) + " \u00d7 " + std::to_string(entry.movie->height);
    if (!r.failed) {
        r.scenes = std::to_string(entry.scenes);
        r.length = seconds(entry.seconds);
        r.size = sizeText(entry.bytes);
    }
    // The error goes first and the warnings after it; row depends on this order.
    if (r.failed)
        r.notes.push_back(withoutLocalPaths(entry.error, entry, top));
    for (const std::string& warning : entry.warnings)
        r.notes.push_back(withoutLocalPaths(warning, entry, top));
    return r;
}

std::string indexPageHtml(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                          const std::string& title)
{
    // What this run did: a movie that was up to date is counted as such, not as converted again.
    std::size_t failed = 0, upToDate = 0;
    // Converted is the total less failed and up to date, and only an error-free entry with status
    // "skipped" counts as up to date. 10 entries with 2 failed and 3 skipped read "5 converted, 3
    // up to date, 2 failed."; with none skipped the middle part is left out.
    for (const IndexEntry& e : entries) {
        failed += e.error.empty() ? 0u : 1u;
        upToDate += e.error.empty() && e.status == "skipped" ? 1u : 0u;
    }
    std::string html = pageStart(title) +
                       "<style>\n"
                       "  body { font-family: sans-serif; margin: 16px; }\n"
                       "  table { border-collapse: collapse; }\n"
                       "  th, td { text-align: left; vertical-align: top; padding: 4px 12px 4px 0; "
                       "border-bottom: 1px solid #ddd; }\n"
                       "  td ul { margin: 0; padding-left: 1.2em; }\n"
                       "  tr.failed td { color: #a00000; }\n"
                       "</style>\n"
                       "</head>\n"
                       "<body>\n"
                       "<h1>" +
                       escapeHtml(title) +
                       "</h1>\n"
                       "<p>" +
                       std::to_string(entries.size() - failed - upToDate) + " converted, " +
                       (upToDate != 0 ? std::to_string(upToDate) + " up to date, " : std::string()) +
                       std::to_string(failed) +
                       " failed.</p>\n"
                       "<table>\n"
                       "<thead><tr><th>Design</th><th>Stage</th><th>Scenes</th><th>Length</th><th>Size</th>"
                       "<th>Status</th><th>Warnings and errors</th></tr></thead>\n"
                       "<tbody>\n";
    for (const IndexEntry& e : entries)
        html += row(indexRow(e, top));
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

bool replaceablePage(const std::filesystem::path& page)
{
    std::error_code error;
    // symlink_status makes a link count as existing even when its target is gone, so such a link
    // is checked for the mark rather than replaced.
    if (!std::filesystem::exists(std::filesystem::symlink_status(page, error)))
        return true;
    std::ifstream in(page, std::ios::binary);
    std::string start(kMarkSearchBytes, '\0');
    // Reads at most kMarkSearchBytes; the resize keeps only what was read, so a shorter file is
    // searched as it is.
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start.find(kGeneratorMark) != std::string::npos;
}

void checkPageReplaceable(const std::filesystem::path& page, bool force)
{
    if (!force && !replaceablePage(page))
        throw HtmlWriteError(platform::quoted(page.string()) +
                             " was not written by vemo2swf: it is left as it is (--force replaces it)");
}

std::filesystem::path writeIndexPage(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                                     bool force, const std::string& title)
{
    // Called with the same `page` that writeHtmlForBatch checked before the batch began.
    std::filesystem::path page = top / kIndexPage;
    checkPageReplaceable(page, force); // told before the batch began; a page may have come since
    platform::replaceFile(page.string(), {indexPageHtml(entries, top, title)});
    return page;
}

} // namespace app
