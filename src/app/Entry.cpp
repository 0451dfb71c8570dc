#include "app/Entry.h"

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/ExportRun.h"
#include "app/Window.h"
#include "app/WindowWiring.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "swf/SwfProductionManager.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace app {

const char* usage()
{
    return "Usage:\n"
           "  vemo2swf                          open the exporter window\n"
           "  vemo2swf -e SOURCE.vmd DEST.swf   export a Vemo design file to a Flash movie\n"
           "                                    (a relative DEST is taken from SOURCE's folder)\n"
           "  vemo2swf --batch [OPTIONS] SOURCE... -o OUTDIR\n"
           "                                    export every design (.vmd, .vmx) of the SOURCE files and\n"
           "                                    folders (searched recursively) into OUTDIR, in parallel\n"
           "  vemo2swf --batch [OPTIONS] --jobs FILE\n"
           "                                    run the exports of a job file, one a line:\n"
           "                                    -e \"source\" \"destination\"\n"
           "      -j N (workers; default: the cores), --report FILE (JSON), --force (also what is up to\n"
           "      date), --timeout SECONDS (per design; default 600, 0: none), --memory-limit MB (per\n"
           "      worker, 0: none), --worker PROGRAM (run as PROGRAM -e SOURCE DEST)\n"
           "  vemo2swf --dump FILE              print a design or player file as JSON\n"
           "  vemo2swf --help | --version\n";
}

namespace {

int runExport(const Command& command)
{
    swf::SwfProductionManager manager;
    try {
        exportRun(manager, command.source, command.destination);
    } catch (const std::exception& e) {
        platform::messageBox(std::string("Export to SWF failed due to an unknown reason. What went wrong: ") +
                                 e.what(),
                             "Export failed", {platform::MbIcon::Error, platform::MbButtons::Ok});
        return 1;
    }
    return manager.production() ? 0 : 1;
}

int runWindowMode()
{
    if (!platform::openDisplay()) {
        std::fprintf(stderr, "vemo2swf: no display to open the window on (is DISPLAY set?)\n%s", usage());
        return 1;
    }
    swf::SwfProductionManager manager;
    const WindowServices services = windowServices(manager);
    try {
        return runWindow(services);
    } catch (const NoDisplayError& e) {
        std::fprintf(stderr, "vemo2swf: %s\n%s", e.what(), usage());
        return 1;
    }
}

void showIncorrectParameters()
{
    platform::messageBox(incorrectParametersText(), "Incorrect parameters",
                         {platform::MbIcon::None, platform::MbButtons::Ok, true});
}

} // namespace

int entry(int argc, char** argv)
{
    std::vector<std::string> tokens(argv + 1, argv + argc);
    if (!tokens.empty() && (tokens[0] == "--batch" || tokens[0] == "--jobs"))
        return runBatch(tokens);
    const Command command = parseCommandLine(tokens);
    switch (command.kind) {
    case Command::Help:
        std::fputs(usage(), stdout);
        return 0;
    case Command::Version:
        std::printf("vemo2swf %s\n", VEMO_VERSION);
        return 0;
    case Command::Export:
        return runExport(command);
    case Command::WrongCount:
    case Command::WrongSwitch:
        showIncorrectParameters();
        return 1;
    case Command::Window:
        return runWindowMode();
    case Command::Dump:
        return runDump(command.source);
    }
    std::fputs(usage(), stderr);
    return 1;
}

} // namespace app
