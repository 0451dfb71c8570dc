// The command line: what the program understands is given as two tables, the modes (what the
// program does: -e, --batch, --serve, ...) and the options (how: -q, --port N, --timeout SECONDS,
// ...). Each option is defined once, with the type of its value (a path, a whole number in a range,
// a number in a range, a size, a moment of a movie, one word of a list) and the modes it goes with; parsing,
// the range checks, the messages for every kind of mistake and the usage text all come from these entries.
// The parts of the program receive typed values, never tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What an option's value is, and the values it may take.
struct ValueType {
    enum class Kind {
        Flag,   // no value: "--force"
        Path,   // a file or folder name; any text that is not empty
        Count,  // a whole number in [least, most]
        Number, // a number in [least, most] (above least when leastExcluded)
        Size,   // WIDTHxHEIGHT, each a whole number in [least, most]
        Click,  // X,Y@MS: a point (numbers of at least 0) and a time, a number in [least, most]
        Moment, // a moment of a movie: milliseconds in [least, most], or fN, frame N (1 to kLastFrame)
        Choice, // one of the words of `choices`
    };
    Kind kind = Kind::Flag;
    std::string_view placeholder{}; // how the usage text names the value: "N", "FILE", "SECONDS"
    double least = 0;
    double most = 0;
    bool leastExcluded = false;
    std::string_view choices{}; // a Choice's words, separated by spaces

    static constexpr ValueType flag() { return {}; }
    static constexpr ValueType path(std::string_view placeholder)
    {
        return {.kind = Kind::Path, .placeholder = placeholder};
    }
    static constexpr ValueType count(std::string_view placeholder, double least, double most)
    {
        return {.kind = Kind::Count, .placeholder = placeholder, .least = least, .most = most};
    }
    static constexpr ValueType number(std::string_view placeholder, double least, double most,
                                      bool leastExcluded = false)
    {
        return {.kind = Kind::Number,
                .placeholder = placeholder,
                .least = least,
                .most = most,
                .leastExcluded = leastExcluded};
    }
    static constexpr ValueType size(std::string_view placeholder, double least, double most)
    {
        return {.kind = Kind::Size, .placeholder = placeholder, .least = least, .most = most};
    }
    static constexpr ValueType moment(std::string_view placeholder, double leastMs, double mostMs)
    {
        return {.kind = Kind::Moment, .placeholder = placeholder, .least = leastMs, .most = mostMs};
    }
    static constexpr ValueType choice(std::string_view placeholder, std::string_view choices)
    {
        return {.kind = Kind::Choice, .placeholder = placeholder, .choices = choices};
    }
    static constexpr ValueType click(std::string_view placeholder, double least, double most)
    {
        return {.kind = Kind::Click, .placeholder = placeholder, .least = least, .most = most};
    }
};

// The largest frame number a Moment may name (fN).
inline constexpr std::int64_t kLastFrame = 10'000'000;

// The largest whole number a Count may be given as its top (the range of std::int64_t that a double
// holds exactly), for counts without a real bound.
inline constexpr double kNoLimit = 9007199254740992.0; // 2^53

// An option. It may stand anywhere after the program name, before or after its mode, as "--name
// VALUE", "--name=VALUE", or for a one-letter name also "-xVALUE" ("-j4").
struct OptionSpec {
    std::string_view name{};      // "--timeout"; the key its values are found by
    std::string_view shortName{}; // "-q", or empty
    ValueType value{};
    std::string_view modes{}; // the names of the modes it goes with, separated by spaces; empty: every mode
    std::string_view description{}; // its text in the usage, after the names (the range is added)
    bool repeatable = false;        // may be given more than once, each value kept ("--jobs A --jobs B")
    std::string_view impliesMode{}; // given without a mode, it chooses this one ("--jobs FILE": --batch)
};

// A WIDTHxHEIGHT value.
struct SizeValue {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// An X,Y@MS value: where and when.
struct ClickValue {
    double x = 0;
    double y = 0;
    double ms = 0;
};

// A moment of a movie's playback: frame N (counted from 1 as a player shows them), or the time
// in milliseconds after the movie starts.
struct MomentValue {
    std::optional<std::int64_t> frame; // fN
    double ms = 0;                     // otherwise

    bool operator==(const MomentValue&) const = default;
};

// One value of an option, as its type reads it.
struct OptionValue {
    std::string spelled; // the option's name as written ("-o" or "--output")
    std::string text;    // the value as written (a Choice's word)
    double number = 0;
    std::int64_t count = 0;
    SizeValue size;
    ClickValue click;
    MomentValue moment;
};

struct Command;

// A mode: what the program does. One per command line.
struct ModeSpec {
    std::string_view name{};      // "--help"
    std::string_view shortName{}; // "-h", or empty
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    std::string_view operandsText{}; // what the operands are, said when their number is wrong
    std::string_view synopsis{};     // after "vemo2swf ", one form a line: "-e SOURCE DEST"
    std::string_view description{};  // its text in the usage
    // What is still wrong once every value is known (options that need each other); "" when nothing.
    std::string (*check)(const Command& command) = nullptr;
    int (*run)(const Command& command) = nullptr; // answers the exit status
};

// What a command line asks for, once parsed.
struct Command {
    const ModeSpec* mode = nullptr;                                       // null: no mode (the window)
    std::vector<std::string> operands;                                    // the mode's arguments, in order
    std::map<std::string, std::vector<OptionValue>, std::less<>> options; // by option name
    std::string problem;                                                  // what is wrong; empty when nothing

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    // The last value given (options that are not repeatable have one).
    const OptionValue* value(std::string_view option) const;
    std::optional<std::string> text(std::string_view option) const;
    std::vector<std::string> texts(std::string_view option) const; // every value, in order
    std::vector<ClickValue> clicks(std::string_view option) const; // every value, in order
    std::optional<std::int64_t> count(std::string_view option) const;
    std::optional<double> number(std::string_view option) const;
    std::optional<SizeValue> size(std::string_view option) const;
    std::optional<MomentValue> moment(std::string_view option) const;
    bool is(std::string_view modeName) const { return mode && mode->name == modeName; }
};

// Parses the tokens after the program name. No tokens at all: no mode (the window). A token "--"
// ends the options: what follows is an operand even when it begins with "-"; "-" alone is an
// operand (standard output). The first mistake found is the problem, worded the same way for every
// option of its kind.
Command parseCommandLine(const std::vector<std::string>& tokens, std::span<const OptionSpec> options,
                         std::span<const ModeSpec> modes);

// "Usage:", the window's line, every mode's synopsis and description, then the options, each with
// the modes it goes with and the range of its value.
std::string usageText(std::span<const OptionSpec> options, std::span<const ModeSpec> modes);

// What a value of the type must be, as the messages and the usage say it: "a whole number from 1 to
// 65535", "a number of at least 0", "a size WIDTHxHEIGHT, each from 1 to 16384", "a time in
// milliseconds from 0 to 1000, or fN, frame N from 1 to 10000000", "line, json or none", "a point
// and a time X,Y@MS: X and Y of at least 0, MS from 0 to 1000".
std::string valueRequirement(const ValueType& type);

} // namespace app
