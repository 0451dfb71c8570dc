// --serve DIR and --play DESIGN, with --port N.
#include "app/Commands.h"
#include "app/Modes.h"
#include "app/web/ServeCommand.h"

namespace app {

namespace {

int portOf(const Command& command)
{
    return static_cast<int>(command.count(option::kPort).value_or(0));
}

} // namespace

int runServeMode(const Command& command)
{
    return runServeCommand({.folder = command.operands[0], .port = portOf(command)});
}

int runPlayMode(const Command& command)
{
    return runPlayCommand({.design = command.operands[0], .port = portOf(command)});
}

} // namespace app
