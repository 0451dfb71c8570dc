// The modes as the program itself has them (app/launch/Modules.h): each runs in the module that
// holds it, which also makes the checks that need the mode's own code.
#include "app/Modes.h"
#include "app/launch/Modules.h"

namespace app {

// Answers an empty text without looking at the command: the module that runs the mode looks the
// mode up again in its own tables and makes the checks that need the mode's code there. The other
// check functions below do the same.
std::string checkExportMode(const Command&)
{
    return "";
}

std::string checkBatchMode(const Command&)
{
    return "";
}

std::string checkMergeReportsMode(const Command&)
{
    return "";
}

std::string checkRenderMode(const Command&)
{
    return "";
}

std::string checkPosterMode(const Command&)
{
    return "";
}

std::string checkVideoMode(const Command&)
{
    return "";
}

std::string checkPreviewMode(const Command&)
{
    return "";
}

int runExportMode(const Command& command)
{
    // Each run function hands the command on unchanged to the export module, which picks the mode
    // by its name; the answer is the module's exit status, or 1 when the module cannot be found or
    // loaded.
    return runInModule(kExportModule, command);
}

int runDumpMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runBatchMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runMergeReportsMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runBatchWorkerMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runRenderMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runPosterMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runThumbnailMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

// Video also runs in the export module; FFmpeg's libraries are opened only once a video is made.
int runVideoMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runPreviewMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runServeMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runPlayMode(const Command& command)
{
    return runInModule(kExportModule, command);
}

int runWindowMode()
{
    // The window is started with a default Command and runs in window.so, which also holds
    // everything export.so does.
    return runInModule(kWindowModule, Command{});
}

} // namespace app
