// -e SOURCE DEST: one export from the command line (with --html, its page too); --dump FILE.
#include "app/Commands.h"
#include "app/Modes.h"
#include "app/export/Dump.h"
#include "app/export/SingleExport.h"
#include "app/web/HtmlCommand.h"
#include "app/web/HtmlIndex.h"
#include "app/web/HtmlPage.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/Printable.h"
#include "swf/SwfProductionManager.h"

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <unistd.h>

namespace app {

namespace {

std::string counted(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int exportFailed(const std::string& source, const std::string& reason)
{
    platform::error("cannot export " + platform::quoted(source) + ": " + reason);
    return platform::kExitFailure;
}

} // namespace

std::string checkExportMode(const Command& command)
{
    if (command.has(option::kHtml) && command.operands[1] == swf::kStandardOutput)
        return "--html goes with -e or --batch and a movie file (vemo2swf --html -e SOURCE DEST.swf)";
    return "";
}

int runExportMode(const Command& command)
{
    const std::string& source = command.operands[0];
    const std::string& destination = command.operands[1];
    if (destination == swf::kStandardOutput && ::isatty(STDOUT_FILENO))
        return exportFailed(source, "standard output is a terminal; send it to a file or a pipe");
    // A reader that goes away early makes the write fail with a message instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    // Worked out before loading, which makes the design's folder the current one.
    const std::optional<HtmlTarget> page =
        command.has(option::kHtml) ? std::optional(htmlTargetFor(source, destination)) : std::nullopt;
    if (page && moviePagePath(page->movie).lexically_normal() == page->movie.lexically_normal())
        return exportFailed(source, "the movie and its page would be the same file " +
                                        platform::quoted(page->movie.lexically_normal().string()));
    // A page of someone else's where the movie's page goes is refused before anything is written.
    if (page && !replaceablePage(moviePagePath(page->movie)))
        return exportFailed(source, platform::quoted(moviePagePath(page->movie).lexically_normal().string()) +
                                        " was not written by vemo2swf: it is left as it is (move it, or "
                                        "give the movie another name)");
    const SingleExport result = exportDesign(source, destination);
    if (!result.report.written) {
        platform::error(result.failure);
        return platform::kExitFailure;
    }
    const ExportReport& report = result.report;
    platform::done("wrote " + platform::quoted(report.destination) + ": " +
                   counted(static_cast<std::int64_t>(report.bytes), "byte", "bytes") + ", " +
                   counted(static_cast<std::int64_t>(report.scenes), "scene", "scenes") + ", " +
                   counted(report.frames, "frame", "frames") + ", " +
                   counted(static_cast<std::int64_t>(report.warnings.size()), "warning", "warnings"));
    return page ? writeHtmlForExport(*page) : platform::kExitSuccess;
}

int runDumpMode(const Command& command)
{
    return runDump(command.operands[0]);
}

} // namespace app
