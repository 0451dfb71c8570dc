#include "app/Entry.h"

#include "app/Commands.h"
#include "app/Modes.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"

#include <string>
#include <vector>

namespace app {

int entry(int argc, char** argv)
{
    const std::vector<std::string> tokens(argv + 1, argv + argc);
    const Command command = parseCommandLine(tokens, commandOptions(), commandModes());
    if (!command.problem.empty()) {
        platform::usageError(command.problem);
        return platform::kExitUsage;
    }
    return runCommand(command);
}

int runCommand(const Command& command)
{
    // The one place -q is decided: the console leaves out notes, progress and the lines that say
    // what was written.
    platform::consoleDiagnostics().setQuiet(command.has(option::kQuiet));
    if (!command.mode)
        return runWindowMode();
    return command.mode->run(command);
}

} // namespace app
