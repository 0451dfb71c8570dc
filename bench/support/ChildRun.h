// Running a program as a child process and reading what it cost: its CPU time (user and system)
// and its largest resident size, from wait4 when it ends. The program is started by a small helper
// (measure_child), since Linux counts a child's largest resident size from what its parent held
// when it was made: the benchmark's own memory would be counted as the program's.
#pragma once

#include <string>
#include <vector>

namespace stress {

struct ChildRun {
    bool ok = false;
    std::string error;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

// Runs program with arguments (argv[0] is program), its standard output and error to /dev/null, and
// waits for it; ok when it exits with status 0.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments);

} // namespace stress
