#include "app/web/HtmlIndex.h"

#include "app/web/HtmlFiles.h"
#include "app/web/HtmlPage.h"
#include "app/web/HtmlText.h"
#include "platform/ReplaceFile.h"

#include <cstdio>

namespace app {

namespace {

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

std::string row(const IndexEntry& e, const std::filesystem::path& top)
{
    const std::string name = escapeHtml(e.source.filename().string());
    const bool failed = !e.error.empty();
    std::string html = failed ? "<tr class=\"failed\">" : "<tr>";
    if (!failed && e.hasPage)
        html += "<td><a href=\"" + escapeHtml(relativeHref(top, moviePagePath(e.destination))) + "\">" +
                name + "</a></td>";
    else
        html += "<td>" + name + "</td>";
    if (e.movie)
        html +=
            "<td>" + std::to_string(e.movie->width) + " &times; " + std::to_string(e.movie->height) + "</td>";
    else
        html += "<td></td>";
    html += failed ? "<td></td><td></td>"
                   : "<td>" + std::to_string(e.scenes) + "</td><td>" + seconds(e.seconds) + "</td>";
    html += "<td>" + escapeHtml(e.status) + "</td><td>";
    if (failed)
        html += escapeHtml(e.error);
    if (!e.warnings.empty()) {
        html += "<ul>";
        for (const std::string& warning : e.warnings)
            html += "<li>" + escapeHtml(warning) + "</li>";
        html += "</ul>";
    }
    return html + "</td></tr>\n";
}

} // namespace

std::string indexPageHtml(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                          const std::string& title)
{
    std::size_t failed = 0;
    for (const IndexEntry& e : entries)
        failed += e.error.empty() ? 0u : 1u;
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
                       std::to_string(entries.size() - failed) + " converted, " + std::to_string(failed) +
                       " failed.</p>\n"
                       "<table>\n"
                       "<thead><tr><th>Design</th><th>Stage</th><th>Scenes</th><th>Length</th><th>Status</th>"
                       "<th>Warnings and errors</th></tr></thead>\n"
                       "<tbody>\n";
    for (const IndexEntry& e : entries)
        html += row(e, top);
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

std::filesystem::path writeIndexPage(const std::vector<IndexEntry>& entries, const std::filesystem::path& top,
                                     const std::string& title)
{
    std::filesystem::path page = top / "index.html";
    platform::replaceFile(page.string(), {indexPageHtml(entries, top, title)});
    return page;
}

} // namespace app
