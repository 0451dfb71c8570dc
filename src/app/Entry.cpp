#include "app/Entry.h"

#include "app/CommandLine.h"
#include "app/batch/Batch.h"
#include "app/export/CommandLineBoxes.h"
#include "app/export/Dump.h"
#include "app/export/ExportRun.h"
#include "app/export/LoadFailure.h"
#include "app/web/HtmlCommand.h"
#include "app/web/ServeCommand.h"
#include "app/window/Display.h"
#include "app/window/Window.h"
#include "app/window/WindowWiring.h"
#include "platform/Diagnostics.h"
#include "platform/MessageBox.h"
#include "swf/SwfProductionManager.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace app {

namespace {

int runExport(const Command& command);
int runDumpCommand(const Command& command);
int runHelp(const Command& command);
int runVersion(const Command& command);
int runBatchCommand(const Command& command);
int runServe(const Command& command);
int runPlay(const Command& command);

// Every option and every mode of the command line; a new one is one more line here.
const OptionSpec kOptions[] = {
    {"--quiet", "-q", nullptr, "  -q, --quiet                       print only warnings and errors"},
    {kHtmlFlag, nullptr, nullptr,
     "  --html                            with -e or --batch: also write NAME.html beside each movie,\n"
     "                                    a page that plays it, and the player folder in the output's\n"
     "                                    top folder (a batch also gets index.html)"},
};

const ModeSpec kModes[] = {
    {"-e", 2, 2, "-e needs a source and a destination", runExport,
     "  vemo2swf [-q] -e SOURCE DEST      export a Vemo design file (.vmd, .vmx) to a Flash movie;\n"
     "                                    a relative DEST is taken from SOURCE's folder, and DEST\n"
     "                                    '-' writes the movie to standard output"},
    {"--batch", 1, SIZE_MAX, "--batch needs sources and -o OUTDIR, or --jobs FILE", runBatchCommand,
     "  vemo2swf --batch [OPTIONS] SOURCE... -o OUTDIR\n"
     "                                    export every design (.vmd, .vmx) of the SOURCE files and\n"
     "                                    folders (searched recursively) into OUTDIR, in parallel\n"
     "  vemo2swf --batch [OPTIONS] --jobs FILE\n"
     "                                    run the exports of a job file, one a line:\n"
     "                                    -e \"source\" \"destination\"\n"
     "      -j N (workers; default: the cores), --report FILE (JSON), --force (also what is up to\n"
     "      date), --timeout SECONDS (per design; default 600, 0: none), --memory-limit MB (per\n"
     "      worker, 0: none), --worker PROGRAM (run as PROGRAM -e SOURCE DEST)",
     true},
    {"--jobs", 1, SIZE_MAX, "--jobs needs a job file", runBatchCommand, "", true},
    {kServeFlag, 1, SIZE_MAX, kServeNeeds, runServe,
     "  vemo2swf --serve DIR [--port N]   serve DIR at http://127.0.0.1:N/ (any free port\n"
     "                                    without --port) until Ctrl-C",
     true},
    {kPlayFlag, 1, SIZE_MAX, kPlayNeeds, runPlay,
     "  vemo2swf --play SOURCE [--port N] export to a temporary folder, serve its page and\n"
     "                                    open it in the desktop's browser",
     true},
    {"--dump", 1, 1, "--dump needs one file", runDumpCommand,
     "  vemo2swf --dump FILE              print a design or player file as JSON"},
    {"--help", 0, 0, "--help takes no arguments", runHelp, "  vemo2swf --help | --version"},
    {"--version", 0, 0, "--version takes no arguments", runVersion, ""},
};

void printLine(const std::string& text)
{
    const std::string line = "vemo2swf: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string counted(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int exportFailed(const std::string& source, const std::string& reason)
{
    printLine("cannot export '" + source + "': " + reason);
    return 1;
}

int runExport(const Command& command)
{
    const std::string& source = command.operands[0];
    const std::string& destination = command.operands[1];
    if (destination == swf::kStandardOutput && ::isatty(STDOUT_FILENO))
        return exportFailed(source, "standard output is a terminal; send it to a file or a pipe");
    // A reader that goes away early makes the write fail with a message instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code error;
    const std::string design = std::filesystem::absolute(source, error).string();
    // Worked out before loading, which makes the design's folder the current one.
    const std::optional<HtmlTarget> page =
        command.has(kHtmlFlag) ? std::optional(htmlTargetFor(source, destination)) : std::nullopt;
    swf::SwfProductionManager manager;
    CommandLineBoxes boxes(manager, source);
    platform::ScopedMessageBoxBackend scope(boxes);
    ExportReport report;
    try {
        report =
            exportRun(manager, source, destination, [&boxes](bool loaded) { boxes.loadFinished(loaded); });
    } catch (const std::exception& e) {
        return exportFailed(source, e.what());
    }
    if (!report.written)
        return exportFailed(source, loadFailureText(manager, design));
    if (!platform::consoleDiagnostics().quiet())
        printLine("wrote '" + report.destination +
                  "': " + counted(static_cast<std::int64_t>(report.bytes), "byte", "bytes") + ", " +
                  counted(static_cast<std::int64_t>(report.scenes), "scene", "scenes") + ", " +
                  counted(report.frames, "frame", "frames") + ", " +
                  counted(static_cast<std::int64_t>(report.warnings.size()), "warning", "warnings"));
    return page ? writeHtmlForExport(*page) : 0;
}

int runDumpCommand(const Command& command)
{
    return runDump(command.operands[0]);
}

int runHelp(const Command&)
{
    std::fputs(usage().c_str(), stdout);
    return 0;
}

int runBatchCommand(const Command& command)
{
    std::vector<std::string> args{command.mode};
    args.insert(args.end(), command.operands.begin(), command.operands.end());
    return runBatch(args, command.has(kHtmlFlag));
}

int runServe(const Command& command)
{
    return runServeCommand(command.operands);
}

int runPlay(const Command& command)
{
    return runPlayCommand(command.operands);
}

int runVersion(const Command&)
{
    std::printf("vemo2swf %s\n", VEMO_VERSION);
    return 0;
}

int runWindowMode()
{
    if (!app::openDisplay()) {
        printLine("no display to open the window on (is DISPLAY set?)");
        std::fputs("Try 'vemo2swf --help'.\n", stderr);
        return 1;
    }
    swf::SwfProductionManager manager;
    const WindowServices services = windowServices(manager);
    try {
        return runWindow(services);
    } catch (const NoDisplayError& e) {
        printLine(e.what());
        std::fputs("Try 'vemo2swf --help'.\n", stderr);
        return 1;
    }
}

} // namespace

std::string usage()
{
    std::vector<ModeSpec> shown;
    for (const ModeSpec& m : kModes)
        if (*m.usage != '\0')
            shown.push_back(m);
    return usageText(kOptions, shown);
}

int entry(int argc, char** argv)
{
    const std::vector<std::string> tokens(argv + 1, argv + argc);
    const Command command = parseCommandLine(tokens, kOptions, kModes);
    if (!command.problem.empty()) {
        printLine(command.problem);
        std::fputs("Try 'vemo2swf --help'.\n", stderr);
        return kUsageError;
    }
    const bool pageless = command.mode != "-e" && command.mode != "--batch" && command.mode != "--jobs";
    if (command.has(kHtmlFlag) &&
        (pageless || (command.mode == "-e" && command.operands[1] == swf::kStandardOutput))) {
        printLine("--html goes with -e or --batch and a movie file (vemo2swf --html -e SOURCE DEST.swf)");
        std::fputs("Try 'vemo2swf --help'.\n", stderr);
        return kUsageError;
    }
    platform::consoleDiagnostics().setQuiet(command.has("--quiet"));
    if (command.mode.empty())
        return runWindowMode();
    for (const ModeSpec& m : kModes)
        if (command.mode == m.name)
            return m.run(command);
    return kUsageError;
}

} // namespace app
