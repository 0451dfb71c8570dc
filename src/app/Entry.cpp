#include "app/Entry.h"

#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/ExportRun.h"
#include "app/Window.h"
#include "model/Production.h"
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
    WindowServices services;
    services.exportRun = [&manager](const std::string& source, const std::string& destination) {
        return exportRun(manager, source, destination);
    };
    services.loadedProduction = [&manager]() -> std::optional<ProductionInfo> {
        const model::Production* p = manager.production();
        if (!p)
            return std::nullopt;
        int width = 0, height = 0;
        p->getSize(width, height);
        return ProductionInfo{static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), p->playCount()};
    };
    services.setDesignPath = [&manager](const std::string& path) { manager.setPath(path); };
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
