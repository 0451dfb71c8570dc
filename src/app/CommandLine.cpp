#include "app/CommandLine.h"

namespace app {

const char* incorrectParametersText()
{
    return "Incorrect number of parameters:\n"
           "no arguments - launch GUI\n"
           "4 arguments - -e designDir sourceFile destFile\n"
           "where sourceFile should be a .vmd file and destFile should have a .swf extension.\n"
           "NOTE: Enclose paths with spaces in then in double quotes.";
}

Command parseCommandLine(const std::vector<std::string>& tokens)
{
    Command c;
    if (tokens.empty())
        return c;
    if (tokens.size() == 1 && tokens[0] == "--help") {
        c.kind = Command::Help;
        return c;
    }
    if (tokens.size() == 1 && tokens[0] == "--version") {
        c.kind = Command::Version;
        return c;
    }
    if (tokens.size() == 2 && tokens[0] == "--dump") {
        c.kind = Command::Dump;
        c.source = tokens[1];
        return c;
    }
    if (tokens.size() != 3 || tokens[0].size() > kMaxSwitchLength || tokens[1].size() > kMaxPathLength ||
        tokens[2].size() > kMaxPathLength) {
        c.kind = Command::WrongCount;
        return c;
    }
    if (tokens[0] != "-e") {
        c.kind = Command::WrongSwitch;
        return c;
    }
    c.kind = Command::Export;
    c.source = tokens[1];
    c.destination = tokens[2];
    return c;
}

} // namespace app
