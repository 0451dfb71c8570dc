// The command line: the shell has already split it into arguments; these are the tokens.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Command {
    enum Kind {
        Window,       // no arguments: the exporter window
        Help,         // --help
        Version,      // --version
        Dump,         // --dump FILE
        Export,       // -e SOURCE DEST
        WrongCount,   // not exactly three tokens (or a token too long for its buffer)
        WrongSwitch,  // three tokens, the first not "-e"
    };
    Kind kind = Window;
    std::string source;      // Export: the design file; Dump: the file
    std::string destination; // Export: the movie
};

// Longest switch and path a token may hold (the buffers of the original command line).
constexpr size_t kMaxSwitchLength = 29;
constexpr size_t kMaxPathLength = 499;

Command parseCommandLine(const std::vector<std::string>& tokens);

// The five lines of the "Incorrect parameters" box.
const char* incorrectParametersText();

} // namespace app
