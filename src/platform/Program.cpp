#include "platform/Program.h"

namespace platform {

std::string_view programVersion()
{
    return VEMO_VERSION; // set by the build, for this file alone
}

std::string programNameAndVersion()
{
    return std::string(kProgramName) + " " + std::string(programVersion());
}

} // namespace platform
