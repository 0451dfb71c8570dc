#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

int runNothing(const app::Command&)
{
    return 0;
}

const app::OptionSpec kOptions[] = {
    {"--quiet", "-q", nullptr, "  -q, --quiet"},
    {"--jobs", nullptr, "N", "  --jobs N"},
};
const app::ModeSpec kModes[] = {
    {"-e", 2, 2, "-e needs a source and a destination", runNothing, "  vemo2swf -e SOURCE DEST"},
    {"--dump", 1, 1, "--dump needs one file", runNothing, "  vemo2swf --dump FILE"},
    {"--help", 0, 0, "--help takes no arguments", runNothing, "  vemo2swf --help"},
};

TEST(CommandLine, TokensDecideWhatTheProgramDoesOrWhatIsWrong)
{
    struct Case {
        std::vector<std::string> tokens;
        std::string mode;
        std::vector<std::string> operands;
        std::string problem;
        bool quiet = false;
    };
    const std::string longPath(4000, 'p');
    const Case cases[] = {
        {{}, "", {}, ""},
        {{"--help"}, "--help", {}, ""},
        {{"--dump", "show.vmd"}, "--dump", {"show.vmd"}, ""},
        {{"-e", "my show.vmd", "out.swf"}, "-e", {"my show.vmd", "out.swf"}, ""},
        {{"-e", longPath, "out.swf"}, "-e", {longPath, "out.swf"}, ""},
        {{"-q", "-e", "a.vmd", "b.swf"}, "-e", {"a.vmd", "b.swf"}, "", true},
        {{"-e", "a.vmd", "b.swf", "--quiet"}, "-e", {"a.vmd", "b.swf"}, "", true},
        {{"-e", "a.vmd", "-"}, "-e", {"a.vmd", "-"}, ""},
        {{"-e", "--", "-odd.vmd", "b.swf"}, "-e", {"-odd.vmd", "b.swf"}, ""},
        {{"-x", "a.vmd", "b.swf"}, "", {}, "unknown option '-x'"},
        {{"-E", "a.vmd", "b.swf"}, "", {}, "unknown option '-E'"},
        {{"-e", "a.vmd"}, "-e", {"a.vmd"}, "-e needs a source and a destination"},
        {{"-e"}, "-e", {}, "-e needs a source and a destination"},
        {{"-e", "dir", "a.vmd", "b.swf"},
         "-e",
         {"dir", "a.vmd", "b.swf"},
         "-e needs a source and a destination; 'b.swf' is one too many"},
        {{"--help", "x"}, "--help", {"x"}, "--help takes no arguments; 'x' is one too many"},
        {{"a.vmd", "b.swf"}, "", {"a.vmd", "b.swf"}, "'a.vmd' is given without a mode such as -e"},
        {{"-q"}, "", {}, "'--quiet' is given without a mode such as -e"},
        {{"   "}, "", {"   "}, "'   ' is given without a mode such as -e"},
        {{"-e", "a", "b", "--dump", "c"}, "--dump", {"a", "b", "c"}, "'--dump' cannot be combined with '-e'"},
        {{"-e", "a", "-e", "b"}, "-e", {"a", "b"}, "'-e' is given twice"},
        {{"-e", "a", "b", "--jobs"}, "-e", {"a", "b"}, "--jobs needs a value (--jobs N)"},
    };
    for (const auto& c : cases) {
        const std::string shown =
            c.tokens.empty() ? "(none)" : c.tokens[0] + " (" + std::to_string(c.tokens.size()) + ")";
        SCOPED_TRACE(shown);
        const app::Command cmd = app::parseCommandLine(c.tokens, kOptions, kModes);
        EXPECT_EQ(cmd.problem, c.problem);
        if (!c.problem.empty())
            continue;
        EXPECT_EQ(cmd.mode, c.mode);
        EXPECT_EQ(cmd.operands, c.operands);
        EXPECT_EQ(cmd.has("--quiet"), c.quiet);
    }
}

TEST(CommandLine, AnOptionWithAValueKeepsIt)
{
    const app::Command cmd = app::parseCommandLine({"--jobs", "4", "-e", "a.vmd", "b.swf"}, kOptions, kModes);
    EXPECT_EQ(cmd.problem, "");
    EXPECT_EQ(cmd.options.at("--jobs"), "4");
    EXPECT_EQ(cmd.operands, (std::vector<std::string>{"a.vmd", "b.swf"}));
}

TEST(CommandLine, TheUsageTextListsEveryModeAndOption)
{
    const std::string text = app::usageText(kOptions, kModes);
    EXPECT_EQ(text.rfind("Usage:\n", 0), 0u);
    for (const char* line : {"vemo2swf -e SOURCE DEST\n", "--dump FILE\n", "-q, --quiet\n", "--jobs N\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

} // namespace
