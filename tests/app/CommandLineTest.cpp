// The command line: the parser driven by tables (a small table of its own first, then the program's
// own tables), the wording of every kind of mistake, and the usage text made from the tables.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"

#include <set>

namespace {

using app::ValueType;

// Every mode in the test table is given this run function, which does nothing and returns 0. These
// tests read only what the parser returns.
int runNothing(const app::Command&)
{
    return 0;
}

std::string needsBoth(const app::Command& c)
{
    // A mode check returns an empty string when all is well and the message otherwise. "--run
    // --left" gives "--left needs --right", while "--run --left --right" and "--run" alone both
    // give "". The mistakes test expects this check's words only after every value has parsed.
    return c.has("--left") && !c.has("--right") ? "--left needs --right" : "";
}

// The option table the parser is driven by. Each option's modes field is a list of mode names
// split by single spaces, and an option without one, such as --quiet, goes with any mode. Options
// not marked repeatable are refused when given twice. --list, having impliesMode, picks --run when
// no mode is named. The true passed to --scale's number type makes 0 itself out of range, so "0"
// is refused as not "above 0".
const app::OptionSpec kOptions[] = {
    {.name = "--quiet", .shortName = "-q", .value = ValueType::flag(), .description = "say less"},
    {.name = "--workers",
     .shortName = "-j",
     .value = ValueType::count("N", 1, app::kNoLimit),
     .modes = "--run"},
    {.name = "--port", .value = ValueType::count("N", 0, 65535), .modes = "--serve --run"},
    {.name = "--timeout", .value = ValueType::number("SECONDS", 0, 1e9), .modes = "--run"},
    {.name = "--scale", .value = ValueType::number("S", 0, 64, true), .modes = "--run"},
    {.name = "--size", .value = ValueType::size("WxH", 1, 16384), .modes = "--run"},
    {.name = "--output", .shortName = "-o", .value = ValueType::path("DIR"), .modes = "--run"},
    {.name = "--list",
     .value = ValueType::path("FILE"),
     .modes = "--run",
     .repeatable = true,
     .impliesMode = "--run"},
    {.name = "--from", .value = ValueType::moment("T", 0, 1e6), .modes = "--run"},
    {.name = "--how", .value = ValueType::choice("HOW", "line json none"), .modes = "--run"},
    {.name = "--click", .value = ValueType::click("X,Y@MS", 0, 1000), .modes = "--run", .repeatable = true},
    {.name = "--left", .value = ValueType::flag(), .modes = "--run"},
    {.name = "--right", .value = ValueType::flag(), .modes = "--run"},
};
// The mode table. minOperands and maxOperands bound the operands, and operandsText is the message
// for a wrong count. When there are too many, the message gets "; 'X' is one too many" added,
// naming the first extra operand. --help sets no counts, and the case "--help x" shows it then
// takes none. Its shortName lets "-h" choose it.
const app::ModeSpec kModes[] = {
    {.name = "-e",
     .minOperands = 2,
     .maxOperands = 2,
     .operandsText = "-e needs a source and a destination",
     .synopsis = "-e SOURCE DEST",
     .description = "export",
     .run = runNothing},
    {.name = "--run",
     .minOperands = 0,
     .maxOperands = 5,
     .operandsText = "--run takes up to five",
     .synopsis = "--run [OPTIONS] FILE...",
     .description = "run",
     .check = needsBoth,
     .run = runNothing},
    {.name = "--serve",
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--serve needs a folder",
     .synopsis = "--serve DIR",
     .description = "serve",
     .run = runNothing},
    {.name = "--help",
     .shortName = "-h",
     .operandsText = "--help takes no arguments",
     .synopsis = "--help",
     .description = "help",
     .run = runNothing},
};

// Runs the shared parser on the two test tables above, so each test case needs only its tokens.
app::Command parse(const std::vector<std::string>& tokens)
{
    return app::parseCommandLine(tokens, kOptions, kModes);
}

std::string modeOf(const app::Command& c)
{
    // An empty string stands for "no mode chosen", which is what an empty command line gives.
    return c.mode ? std::string(c.mode->name) : "";
}

TEST(CommandLine, OptionsStandAnywhereAndKeepTheirTypedValues)
{
    struct Case {
        std::vector<std::string> tokens;
        std::string mode;
        std::vector<std::string> operands;
    };
    // A 4000-character operand must come through unchanged, so operands of that length are not
    // cut.
    const std::string longPath(4000, 'p');
    // Each case must parse with no problem, to the given mode and operands. Options may come
    // before, between or after a mode's operands. A lone "-" is an operand, and "--" makes the
    // following "-odd.vmd" an operand. A short option's value may be attached ("-j4") and a long
    // one's joined by "=" ("--port=80").
    const Case cases[] = {
        {{}, "", {}},
        {{"--help"}, "--help", {}},
        {{"-h"}, "--help", {}},
        {{"-e", "my show.vmd", "out.swf"}, "-e", {"my show.vmd", "out.swf"}},
        {{"-e", longPath, "out.swf"}, "-e", {longPath, "out.swf"}},
        {{"-q", "-e", "a.vmd", "b.swf"}, "-e", {"a.vmd", "b.swf"}},
        {{"-e", "a.vmd", "b.swf", "--quiet"}, "-e", {"a.vmd", "b.swf"}},
        {{"-e", "a.vmd", "-"}, "-e", {"a.vmd", "-"}},
        {{"-e", "--", "-odd.vmd", "b.swf"}, "-e", {"-odd.vmd", "b.swf"}},
        // An option before its mode.
        {{"--port", "8000", "--serve", "d"}, "--serve", {"d"}},
        {{"-o", "x", "--run", "a", "b"}, "--run", {"a", "b"}},
        {{"-j4", "--run"}, "--run", {}},
        {{"--run", "--port=80"}, "--run", {}},
        // An option that chooses the mode when none is given.
        {{"--list", "jobs.txt", "-j", "2"}, "--run", {}},
    };
    for (const auto& c : cases) {
        // The label is the first token and the count of tokens, so the 4000-character path never
        // floods a failure message.
        SCOPED_TRACE(c.tokens.empty() ? "(none)"
                                      : c.tokens[0] + " (" + std::to_string(c.tokens.size()) + ")");
        const app::Command cmd = parse(c.tokens);
        // An empty problem is how a parse reports success.
        EXPECT_EQ(cmd.problem, "");
        EXPECT_EQ(modeOf(cmd), c.mode);
        EXPECT_EQ(cmd.operands, c.operands);
    }

    // One command with a value of every kind, in mixed spellings: an option before its mode, an
    // attached short value "-odir", "--list=b" next to "--list a", and a port of 0, the lowest
    // allowed.
    const app::Command run = parse({"--timeout", "2.5", "--run", "-j", "3", "--list", "a", "--size",
                                    "640x480", "--list=b", "-odir", "--scale", "0.5", "--port", "0", "-q"});
    ASSERT_EQ(run.problem, "");
    // The typed getters return an optional, empty for a name that was not given or is unknown, as
    // with "--missing" below.
    EXPECT_EQ(run.count("--workers"), 3);
    EXPECT_EQ(run.number("--timeout"), 2.5);
    EXPECT_EQ(run.number("--scale"), 0.5);
    EXPECT_EQ(run.count("--port"), 0);
    // size is asserted to be set before its width and height are read through it.
    ASSERT_TRUE(run.size("--size"));
    EXPECT_EQ(run.size("--size")->width, 640);
    EXPECT_EQ(run.size("--size")->height, 480);
    EXPECT_EQ(run.text("--output"), "dir");
    // A repeatable option keeps each value in the order given, whichever spelling was used.
    EXPECT_EQ(run.texts("--list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(run.has("--quiet"));
    EXPECT_FALSE(run.has("--left"));
    EXPECT_EQ(run.count("--missing"), std::nullopt);

    // A moment is a frame (fN) or milliseconds; a choice is one of its words.
    const struct {
        // The text given after --from.
        std::string text;
        // A moment holds an optional frame and a time in milliseconds. "f12" reads as frame 12
        // with 0 ms, and "250.5" as no frame with 250.5 ms.
        app::MomentValue moment;
    } moments[] = {
        {"f12", {12, 0}}, {"f1", {1, 0}}, {"250.5", {std::nullopt, 250.5}}, {"0", {std::nullopt, 0}}};
    for (const auto& m : moments) {
        // --how is given in every case so the choice value is checked alongside each moment.
        const app::Command c = parse({"--run", "--from", m.text, "--how", "json"});
        ASSERT_EQ(c.problem, "") << m.text;
        EXPECT_EQ(c.moment("--from"), m.moment) << m.text;
        EXPECT_EQ(c.text("--how"), "json");
    }
    // Points and times, each click kept in the order given.
    const app::Command clicks =
        parse({"--run", "--click", "10,20@0", "--click=0.5,7@1000", "--click", "3,4@12.5"});
    ASSERT_EQ(clicks.problem, "");
    // clicks returns every --click value parsed into x, y and ms, in the order the options were
    // given.
    const std::vector<app::ClickValue> got = clicks.clicks("--click");
    ASSERT_EQ(got.size(), 3u);
    // Rows of x, y and ms. 0.5 shows coordinates need not be whole, and 1000 shows the table's
    // upper bound on ms is itself allowed.
    const double expected[3][3] = {{10, 20, 0}, {0.5, 7, 1000}, {3, 4, 12.5}};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i][0]) << i;
        EXPECT_EQ(got[i].y, expected[i][1]) << i;
        EXPECT_EQ(got[i].ms, expected[i][2]) << i;
    }
    // A command given no --click yields an empty list, not a failure.
    EXPECT_TRUE(run.clicks("--click").empty());
}

// Each case pins the exact message. The checks run in a set order (unknown names, then mode and
// operand counts, duplicates, options against modes, values, and last the mode's own check), so
// each case must trip only the mistake it names.
TEST(CommandLine, EveryKindOfMistakeIsWordedOneWay)
{
    // The moment wording. Its millisecond range 0 to 1000000 comes from the table's moment type,
    // which is why "1000001" and "-5" fail. "f0" fails because frames start at 1.
    const char* const kMoment = "a time in milliseconds from 0 to 1000000, or fN, frame N from 1 to 10000000";
    const struct {
        std::vector<std::string> tokens;
        std::string problem;
    } cases[] = {
        {{"-x", "a.vmd", "b.swf"}, "unknown option '-x'"},
        {{"-E", "a.vmd", "b.swf"}, "unknown option '-E'"},
        {{"--port80", "--serve", "d"}, "unknown option '--port80'"},
        {{"--quiet=yes", "-e", "a", "b"}, "unknown option '--quiet=yes'"},
        // A name with a terminal escape is shown escaped, never raw.
        {{"-\x1b]0;x\a"}, "unknown option '-\\x1B]0;x\\x07'"},
        {{"-e", "a.vmd"}, "-e needs a source and a destination"},
        {{"-e"}, "-e needs a source and a destination"},
        {{"-e", "dir", "a.vmd", "b.swf"}, "-e needs a source and a destination; 'b.swf' is one too many"},
        {{"--help", "x"}, "--help takes no arguments; 'x' is one too many"},
        {{"a.vmd", "b.swf"}, "'a.vmd' is given without a mode such as -e"},
        {{"-q"}, "-q is given without a mode such as -e"},
        {{"   "}, "'   ' is given without a mode such as -e"},
        {{"-e", "a", "b", "--serve", "c"}, "--serve cannot be combined with -e"},
        {{"-e", "a", "-e", "b"}, "-e is given twice"},
        {{"--port", "1", "--port", "2", "--serve", "d"}, "--port is given twice"},
        {{"--run", "-o", "x", "--output", "y"}, "--output is given twice"},
        {{"-e", "a", "b", "--port", "80"}, "--port goes with --serve or --run, not with -e"},
        {{"--help", "-o", "x"}, "-o goes with --run, not with --help"},
        // Values: missing, not a number, out of range; numbers as a person writes them.
        {{"--serve", "d", "--port"}, "--port needs a whole number from 0 to 65535 (--port N)"},
        {{"--serve", "d", "--port", "65536"}, "--port needs a whole number from 0 to 65535, not '65536'"},
        {{"--serve", "d", "--port", "-1"}, "--port needs a whole number from 0 to 65535, not '-1'"},
        {{"--serve", "d", "--port", "80x"}, "--port needs a whole number from 0 to 65535, not '80x'"},
        {{"--serve", "d", "--port", "8.0"}, "--port needs a whole number from 0 to 65535, not '8.0'"},
        {{"--run", "-j", "0"}, "-j needs a whole number of at least 1, not '0'"},
        {{"--run", "-j0"}, "-j needs a whole number of at least 1, not '0'"},
        {{"--run", "-j", ""}, "-j needs a whole number of at least 1, not ''"},
        {{"--run", "--timeout", "x"}, "--timeout needs a number from 0 to 1000000000, not 'x'"},
        {{"--run", "--timeout", "-0.5"}, "--timeout needs a number from 0 to 1000000000, not '-0.5'"},
        {{"--run", "--timeout", "inf"}, "--timeout needs a number from 0 to 1000000000, not 'inf'"},
        {{"--run", "--timeout", "nan"}, "--timeout needs a number from 0 to 1000000000, not 'nan'"},
        {{"--run", "--scale", "0"}, "--scale needs a number above 0 and at most 64, not '0'"},
        {{"--run", "--size", "0x10"}, "--size needs a size WIDTHxHEIGHT, each from 1 to 16384, not '0x10'"},
        {{"--run", "--size", "10"}, "--size needs a size WIDTHxHEIGHT, each from 1 to 16384, not '10'"},
        {{"--run", "-o", ""}, "-o needs a file or folder name, not ''"},
        {{"--run", "--from", "f0"}, std::string("--from needs ") + kMoment + ", not 'f0'"},
        {{"--run", "--from", "f"}, std::string("--from needs ") + kMoment + ", not 'f'"},
        {{"--run", "--from", "f2.5"}, std::string("--from needs ") + kMoment + ", not 'f2.5'"},
        {{"--run", "--from", "f10000001"}, std::string("--from needs ") + kMoment + ", not 'f10000001'"},
        {{"--run", "--from", "-5"}, std::string("--from needs ") + kMoment + ", not '-5'"},
        {{"--run", "--from", "1000001"}, std::string("--from needs ") + kMoment + ", not '1000001'"},
        {{"--run", "--from", "12s"}, std::string("--from needs ") + kMoment + ", not '12s'"},
        {{"--run", "--how", "xml"}, "--how needs line, json or none, not 'xml'"},
        {{"--run", "--how", "JSON"}, "--how needs line, json or none, not 'JSON'"},
        {{"--run", "--how"}, "--how needs line, json or none (--how HOW)"},
        {{"--run", "--click", "1,2"},
         "--click needs a point and a time X,Y@MS: X and Y of at least 0, MS from 0 to 1000, not '1,2'"},
        {{"--run", "--click"},
         "--click needs a point and a time X,Y@MS: X and Y of at least 0, MS from 0 to 1000 (--click "
         "X,Y@MS)"},
        {{"--serve", "d", "--click", "1,2@3"}, "--click goes with --run, not with --serve"},
        {{"--run", "--output"}, "--output needs a file or folder name (--output DIR)"},
        // What the mode checks once every value is known.
        {{"--run", "--left"}, "--left needs --right"},
    };
    // Each failing case is labelled by its expected message, since that tells the cases apart
    // better than their tokens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(parse(c.tokens).problem, c.problem);
    }
    // Every malformed click is refused in the same words.
    for (const char* click : {"1@2", "1,2@1001", "-1,2@5", "1,nan@5", "1,2,3@5", "1,2@5@6", " 1,2@5", ",2@5",
                              "1,2@", "1,2@-0.5", "1,2@5ms"})
        EXPECT_EQ(parse({"--run", "--click", click}).problem,
                  "--click needs a point and a time X,Y@MS: X and Y of at least 0, MS from 0 to 1000, not '" +
                      std::string(click) + "'");
}

// Usage is built from the same two tables, so a range the parser enforces reads the same in help
// and in errors.
TEST(CommandLine, TheUsageTextIsMadeFromTheTables)
{
    // usageText takes the tables directly, so the test tables above can be checked without the
    // program's own.
    const std::string text = app::usageText(kOptions, kModes);
    // rfind from position 0 equal to 0 means the text starts with that prefix.
    EXPECT_EQ(text.rfind("Usage:\n  vemo2swf ", 0), 0u) << text;
    // A mode line is the program name followed by the mode's synopsis. An option line lists the
    // short name, a comma, then the long name and its value placeholder. The trailing space in
    // each expected piece means more text follows on that line.
    for (const char* line : {"\n  vemo2swf -e SOURCE DEST ", "\n  vemo2swf --run [OPTIONS] FILE... ",
                             "\n  -q, --quiet ", "\n  -j, --workers N ", "\n  --port N "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // The ranges the parser checks, as the parser words them.
    EXPECT_NE(text.find("with --serve or --run: ; N: a whole number from 0 to 65535"), std::string::npos)
        << text;
    // --scale's excluded lower bound is worded as "above 0", the same as in its parse error.
    EXPECT_NE(text.find("S: a number above 0 and at most 64"), std::string::npos) << text;
}

// The program's own tables.
TEST(Commands, EveryNameIsDefinedOnceAndEveryOptionGoesWithARealMode)
{
    // A single set holds mode and option names alike, so an option may not reuse a mode's name or
    // short name either.
    std::set<std::string_view> names;
    for (const app::ModeSpec& m : app::commandModes()) {
        // insert's second member is false when the name was already in the set.
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        if (!m.shortName.empty()) {
            EXPECT_TRUE(names.insert(m.shortName).second) << m.shortName;
        }
        // Every mode of the program must have a run function.
        EXPECT_NE(m.run, nullptr) << m.name;
    }
    // The copy is taken before any option name is added, so an option's modes are checked against
    // mode names only.
    std::set<std::string_view> modeNames(names);
    for (const app::OptionSpec& o : app::commandOptions()) {
        EXPECT_TRUE(names.insert(o.name).second) << o.name;
        if (!o.shortName.empty()) {
            EXPECT_TRUE(names.insert(o.shortName).second) << o.shortName;
        }
        // The modes field is walked word by word.
        std::string_view modes = o.modes;
        while (!modes.empty()) {
            // find returns npos when no space is left, and substr then takes the rest. For
            // "--serve --run" the first word is "--serve".
            const std::string_view mode = modes.substr(0, modes.find(' '));
            EXPECT_TRUE(modeNames.count(mode)) << o.name << " goes with an unknown mode " << mode;
            // The word and its space are dropped, capped at the remaining size for the last word.
            // "--serve --run" loses 8 characters, leaving "--run", then min(5, 6) = 5, leaving
            // nothing. A doubled space would give an empty word, which no mode has, so the check
            // would fail.
            modes.remove_prefix(std::min(modes.size(), mode.size() + 1));
        }
        // An option that chooses a mode must name a real one.
        if (!o.impliesMode.empty()) {
            EXPECT_TRUE(modeNames.count(o.impliesMode)) << o.name;
        }
    }
}

TEST(Commands, TheUsageNamesEveryModeAndOptionInLinesThatFitATerminal)
{
    // usage is the help text made from the program's own tables.
    const std::string text = app::usage();
    for (const app::ModeSpec& m : app::commandModes()) {
        if (m.synopsis.empty()) { // a mode the program starts itself (a batch's workers), not for people
            // Such a mode's name must not appear anywhere in the text.
            EXPECT_EQ(text.find(std::string(m.name)), std::string::npos) << m.name;
            continue;
        }
        EXPECT_NE(text.find(std::string(m.name)), std::string::npos) << m.name;
    }
    // Every option must start a listed entry with two spaces before its short name if it has one,
    // else its long name, as in "  -q, --quiet".
    for (const app::OptionSpec& o : app::commandOptions())
        EXPECT_NE(text.find("  " + std::string(o.shortName.empty() ? o.name : o.shortName)),
                  std::string::npos)
            << o.name;
    // Each line up to a newline is measured. Text after the last newline is not checked.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 100u) << text.substr(start, end - start);
}

// The program's own tables, parsed through the same parser as the test tables.
TEST(Commands, TheProgramsCommandLinesReadAsTheyShould)
{
    const struct {
        std::vector<std::string> tokens;
        std::string_view mode;
        // Empty when the line must parse, otherwise the exact message.
        const char* problem;
    } cases[] = {
        {{"--port", "8000", "--serve", "d"}, app::mode::kServe, ""},
        {{"--play", "show.vmd", "--port", "0"}, app::mode::kPlay, ""},
        {{"-o", "x", "--batch", "a"}, app::mode::kBatch, ""},
        {{"--jobs", "j.txt", "-j2"}, app::mode::kBatch, ""},
        {{"--batch", "--jobs", "a.txt", "--jobs", "b.txt", "--force"}, app::mode::kBatch, ""},
        {{"-h"}, app::mode::kHelp, ""},
        {{"--html", "-e", "a.vmd", "b.swf"}, app::mode::kExport, ""},
        {{"--batch", "a", "-o", "x", "--timeout", "x"},
         app::mode::kBatch,
         "--timeout needs a number from 0 to 1000000000, not 'x'"},
        {{"--batch", "a", "-o", "x", "-j", "0"},
         app::mode::kBatch,
         "-j needs a whole number of at least 1, not '0'"},
        {{"--batch"},
         app::mode::kBatch,
         "no designs to export: name SOURCE files or folders with -o OUTDIR, or --jobs FILE"},
        {{"--batch", "a"}, app::mode::kBatch, "the output folder is missing: add -o OUTDIR"},
        {{"--batch", "--jobs", "j.txt", "-o", "out"}, app::mode::kBatch, ""}, // the movies stay in out
        {{"--batch", "a", "-o", "x", "--shard", "2/5"}, app::mode::kBatch, ""},
        {{"--batch", "a", "-o", "x", "--shard", "5/4"},
         app::mode::kBatch,
         "--shard needs K/N (the K-th of N shares, 1 <= K <= N), auto or auto/N, not '5/4'"},
        {{"--merge-reports", "a.json", "b.json", "--report", "all.json"}, app::mode::kMergeReports, ""},
        {{"--merge-reports", "a.json"},
         app::mode::kMergeReports,
         "--merge-reports needs --report FILE for the report of the whole batch"},
        {{"--merge-reports", "a.json", "--report", "r.json", "--html"},
         app::mode::kMergeReports,
         "--html needs the batch's output folder (-o OUTDIR) for its pages"},
        {{"--batch-worker"}, app::mode::kBatchWorker, ""},
        {{"--html", "--jobs", "j.txt"},
         app::mode::kBatch,
         "--html needs the batch's output folder (-o OUTDIR) for its pages"},
        {{"--batch", "a", "-o", "x", "-o", "y"}, app::mode::kBatch, "-o is given twice"},
        {{"--batch", "a", "-o", "x", "--frobnicate"}, app::mode::kBatch, "unknown option '--frobnicate'"},
        {{"--serve"}, app::mode::kServe, "--serve needs a folder"},
        {{"--play", "--port", "80"}, app::mode::kPlay, "--play needs a design file"},
        {{"--serve", "site", "other"}, app::mode::kServe, "--serve needs a folder; 'other' is one too many"},
        {{"--html", "--dump", "x.vmd"},
         app::mode::kDump,
         "--html goes with -e, --batch or --merge-reports, not with --dump"},
        {{"--html", "-e", "x.vmd", "-"},
         app::mode::kExport,
         "--html goes with -e or --batch and a movie file (vemo2swf --html -e SOURCE DEST.swf)"},
        {{"-e", "a.vmd", "b.swf", "--port", "80"},
         app::mode::kExport,
         "--port goes with --serve or --play, not with -e"},
        // A range: --to before --from is found before anything is done when both are frames or both
        // times (a frame against a time needs the movie's frame rate).
        {{"--video", "a.swf", "-o", "a.mp4", "--from", "f9", "--to", "f9"}, app::mode::kVideo, ""},
        {{"--video", "a.swf", "-o", "a.mp4", "--from", "f9", "--to", "100"}, app::mode::kVideo, ""},
        {{"--video", "a.swf", "-o", "a.mp4", "--from", "f9", "--to", "f8"},
         app::mode::kVideo,
         "--to f8 comes before --from f9: the video would end before it starts"},
        {{"--video", "a.swf", "-o", "a.mp4", "--from", "2000", "--to", "2000"},
         app::mode::kVideo,
         "--to 2000 comes before --from 2000: the video would end before it starts"},
        {{"--render", "a.swf", "-o", "a.png", "--from", "f9"},
         app::mode::kRender,
         "--from goes with --video or --preview, not with --render"},
        {{"--video", "a.swf", "-o", "a.mp4", "--progress", "json"}, app::mode::kVideo, ""},
        {{"--preview", "a.swf", "-o", "a.webp", "--from", "f3", "--transparent"}, app::mode::kPreview, ""},
        {{"--preview", "a.swf", "-o", "a.gif", "--from", "500", "--to", "100"},
         app::mode::kPreview,
         "--to 100 comes before --from 500: the video would end before it starts"},
        {{"--video", "a.swf", "-o", "a.mp4", "--transparent"},
         app::mode::kVideo,
         "--transparent needs a .webm video (VP9 keeps transparency; H.264 in .mp4 has none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens.front() + " " + c.problem);
        // The same parse as the test tables use, with the program's two tables.
        const app::Command cmd = app::parseCommandLine(c.tokens, app::commandOptions(), app::commandModes());
        EXPECT_EQ(cmd.problem, c.problem);
        // Every case, failing ones included, must have chosen a mode, so a parse that finds a
        // problem still reports the mode it found. The assert stops before mode is dereferenced on
        // the next line.
        ASSERT_NE(cmd.mode, nullptr);
        EXPECT_EQ(cmd.mode->name, c.mode);
    }
}

} // namespace
