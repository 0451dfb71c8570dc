// The command line: the shell has already split it into arguments; these are the tokens. What the
// program understands is given as two tables (options and modes), so that a new mode or option is
// one more entry, and the usage text is made from the same entries.
#pragma once

#include "platform/ExitStatus.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace app {

// What a command line asks for, once parsed.
struct Command {
    std::string mode;                           // "-e", "--dump", ...; empty: the window
    std::vector<std::string> operands;          // the mode's arguments, in order
    std::map<std::string, std::string> options; // by long name; a flag's value is empty
    std::string problem;                        // a usage error, what is wrong; empty when none

    bool has(const std::string& option) const { return options.count(option) != 0; }
};

// An option; it may stand anywhere on the line, before or after the mode ("-q -e a.vmd b.swf").
struct OptionSpec {
    const char* name;      // "--quiet"
    const char* shortName; // "-q", or nullptr
    const char* valueName; // "N" for an option with a value ("--jobs N"), nullptr for a flag
    const char* usage;     // its line in the usage text, without the line end
};

// A mode: what the program does. One per command line.
struct ModeSpec {
    const char* name;
    std::size_t minOperands;
    std::size_t maxOperands;
    const char* operandsText;           // what the operands are: "-e needs a source and a destination"
    int (*run)(const Command& command); // answers the exit status
    const char* usage;                  // its lines in the usage text, without the last line end
    // The mode reads its own options: every token after its name is an operand, as written.
    bool ownArguments = false;
};

// The exit status of a usage error.
constexpr int kUsageError = platform::kExitUsage;

// Parses the tokens. No tokens at all: the window. Tokens after "--" are operands even when they
// begin with "-"; "-" alone is an operand (standard output).
Command parseCommandLine(const std::vector<std::string>& tokens, std::span<const OptionSpec> options,
                         std::span<const ModeSpec> modes);

// "Usage:", the window's line, every mode's and every option's lines.
std::string usageText(std::span<const OptionSpec> options, std::span<const ModeSpec> modes);

} // namespace app
