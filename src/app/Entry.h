// The program's entry: reads the command line by its tables (app/Commands.h) and runs the mode it
// names, or the window when there is none.
#pragma once

namespace app {

struct Command;

// Runs the program with the shell's arguments and answers the exit status (platform/ExitStatus.h):
// 0 done, 1 the work failed, 2 the command line is wrong, 130 interrupted.
int entry(int argc, char** argv);

// Runs a command read without a problem: the one decision about -q, then its mode, or the window
// when it names none.
int runCommand(const Command& command);

} // namespace app
