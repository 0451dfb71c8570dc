// The entry point of a module (app/launch/Modules.h): the command the program read, run by the
// module's own copy of the tables.
#include "app/Commands.h"
#include "app/Entry.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"

#include <string>

extern "C" __attribute__((visibility("default"))) int vemo2swf_run_command(const app::Command* given)
{
    app::Command command = *given;
    if (command.mode) {
        const app::ModeSpec* own = nullptr;
        for (const app::ModeSpec& m : app::commandModes())
            if (m.name == command.mode->name)
                own = &m;
        if (!own) {
            platform::error("this part of the program has no mode " + std::string(command.mode->name));
            return platform::kExitFailure;
        }
        command.mode = own;
        // The program checked what its tables know; what needs the mode's own code is checked here.
        if (own->check) {
            const std::string problem = own->check(command);
            if (!problem.empty()) {
                platform::usageError(problem);
                return platform::kExitUsage;
            }
        }
    }
    return app::runCommand(command);
}
