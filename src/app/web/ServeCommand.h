// The command-line modes that serve pages: `--serve DIR [--port N]` and `--play DESIGN [--port N]`.
// Their arguments arrive typed, read by the command line's tables (app/Commands.h).
#pragma once

#include <string>

namespace app {

struct ServeOptions {
    std::string folder;
    int port = 0; // 0: any free port
};

struct PlayOptions {
    std::string design;
    int port = 0; // 0: any free port
};

// Each answers the exit status: 0 after a clean stop (Ctrl-C), 1 when serving or the export failed.
int runServeCommand(const ServeOptions& options);
int runPlayCommand(const PlayOptions& options);

} // namespace app
