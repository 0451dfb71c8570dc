// The window as the export module has it: in the window's module (app/launch/Modules.h).
#include "app/Modes.h"
#include "app/launch/Modules.h"

namespace app {

int runWindowMode()
{
    return runInModule(kWindowModule, Command{});
}

} // namespace app
