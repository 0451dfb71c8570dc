// The command-line modes that serve pages: `--serve DIR [--port N]` and `--play DESIGN [--port N]`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* kServeFlag = "--serve";
inline constexpr const char* kPlayFlag = "--play";
inline constexpr const char* kPortFlag = "--port";

// What is said when the mode's operand is missing, by the command line's table and by the parser.
inline constexpr const char* kServeNeeds = "--serve needs a folder";
inline constexpr const char* kPlayNeeds = "--play needs a design file";

// The operand and the port of either mode; `error` says what is wrong with the arguments.
struct ServeArguments {
    std::string operand;
    int port = 0; // 0: any free port
    std::string error;
};

// Parses the tokens after --serve or --play: one operand, then optionally --port N (0..65535).
// `missingText` is the error when the operand is missing.
ServeArguments parseServeArguments(const std::vector<std::string>& tokens, const char* missingText);

// Each answers the exit status: 0 after a clean stop (Ctrl-C), 1 when serving or the export failed,
// 2 for wrong arguments. `tokens` are those after the mode's flag.
int runServeCommand(const std::vector<std::string>& tokens);
int runPlayCommand(const std::vector<std::string>& tokens);

} // namespace app
