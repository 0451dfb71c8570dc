// The program's entry: decides between the window, a command-line export and the tools.
#pragma once

namespace app {

// Runs the program with the shell's arguments and answers the exit status.
int entry(int argc, char** argv);

// The usage text printed by --help and on a wrong command line.
const char* usage();

} // namespace app
