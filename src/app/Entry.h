// The program's entry: decides between the window, a command-line export and the tools.
#pragma once

#include <string>

namespace app {

// Runs the program with the shell's arguments and answers the exit status: 0 done, 1 the work
// failed, 2 the command line is wrong.
int entry(int argc, char** argv);

// The usage text printed by --help.
std::string usage();

} // namespace app
