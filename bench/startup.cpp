// What starting the program costs: `vemo2swf --version` and `vemo2swf --help` run as child
// processes, beside a C program that does nothing (the anchor), in the same run. The time of an
// iteration is the child's CPU time (user and system, from wait4), so other work on the machine
// weighs less than on the wall clock.
#include <benchmark/benchmark.h>

#include "support/ChildRun.h"

#include <string>
#include <vector>

namespace {

void startChild(benchmark::State& state, const std::string& program,
                const std::vector<std::string>& arguments)
{
    for (auto _ : state) {
        const stress::ChildRun run = stress::runChild(program, arguments);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
    }
}

BENCHMARK_CAPTURE(startChild, trivial C program, VEMO_TRIVIAL_EXE, std::vector<std::string>{})
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(startChild, vemo2swf-- version, VEMO_EXE, std::vector<std::string>{"--version"})
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(startChild, vemo2swf-- help, VEMO_EXE, std::vector<std::string>{"--help"})
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

} // namespace
