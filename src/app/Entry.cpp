#include "app/Entry.h"

#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/ExportRun.h"
#include "app/HtmlCommand.h"
#include "app/ServeCommand.h"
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
           "  vemo2swf --html -e SOURCE.vmd DEST.swf\n"
           "                                    also write DEST.html, a page that plays the movie,\n"
           "                                    and the player folder beside it\n"
           "  vemo2swf --serve DIR [--port N]   serve DIR at http://127.0.0.1:N/ (any free port\n"
           "                                    without --port) until Ctrl-C\n"
           "  vemo2swf --play SOURCE.vmd [--port N]\n"
           "                                    export to a temporary folder, serve its page and\n"
           "                                    open it in the desktop's browser\n"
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
    if (!tokens.empty() && tokens.front() == kServeFlag)
        return runServeCommand({tokens.begin() + 1, tokens.end()});
    if (!tokens.empty() && tokens.front() == kPlayFlag)
        return runPlayCommand({tokens.begin() + 1, tokens.end()});
    const bool html = takeHtmlFlag(tokens);
    const Command command = parseCommandLine(tokens);
    if (html && command.kind != Command::Export) {
        std::fputs("vemo2swf: --html goes before -e (vemo2swf --html -e SOURCE.vmd DEST.swf)\n"
                   "Try 'vemo2swf --help'.\n",
                   stderr);
        return 2;
    }
    switch (command.kind) {
    case Command::Help:
        std::fputs(usage(), stdout);
        return 0;
    case Command::Version:
        std::printf("vemo2swf %s\n", VEMO_VERSION);
        return 0;
    case Command::Export: {
        const HtmlTarget page = htmlTargetFor(command.source, command.destination); // before loading moves
        const int status = runExport(command);
        return html && status == 0 ? writeHtmlForExport(page) : status;
    }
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
