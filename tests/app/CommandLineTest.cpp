#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, TokensDecideWhatTheProgramDoes)
{
    using K = app::Command::Kind;
    struct Case {
        std::vector<std::string> tokens;
        K kind;
        std::string source;
        std::string destination;
    };
    const std::string longPath(app::kMaxPathLength + 1, 'p');
    const std::string longestPath(app::kMaxPathLength, 'p');
    const Case cases[] = {
        {{}, K::Window, "", ""},
        {{"--help"}, K::Help, "", ""},
        {{"--version"}, K::Version, "", ""},
        {{"--dump", "show.vmd"}, K::Dump, "show.vmd", ""},
        {{"-e", "my show.vmd", "out.swf"}, K::Export, "my show.vmd", "out.swf"},
        {{"-e", longestPath, "out.swf"}, K::Export, longestPath, "out.swf"},
        {{"-x", "a.vmd", "b.swf"}, K::WrongSwitch, "", ""},
        {{"-E", "a.vmd", "b.swf"}, K::WrongSwitch, "", ""},
        {{"-e", "a.vmd"}, K::WrongCount, "", ""},
        {{"-e", "dir", "a.vmd", "b.swf"}, K::WrongCount, "", ""},
        {{"-e", "a", "b", "c", "d"}, K::WrongCount, "", ""},
        {{"   "}, K::WrongCount, "", ""},
        {{"--help", "x"}, K::WrongCount, "", ""},
        {{"-e", longPath, "out.swf"}, K::WrongCount, "", ""},
        {{"-e", "a.vmd", longPath}, K::WrongCount, "", ""},
        {{std::string(30, 'e'), "a.vmd", "b.swf"}, K::WrongCount, "", ""},
    };
    for (const auto& c : cases) {
        app::Command cmd = app::parseCommandLine(c.tokens);
        std::string shown = c.tokens.empty() ? "(none)" : c.tokens[0];
        EXPECT_EQ(cmd.kind, c.kind) << shown << " (" << c.tokens.size() << " tokens)";
        EXPECT_EQ(cmd.source, c.source) << shown;
        EXPECT_EQ(cmd.destination, c.destination) << shown;
    }
}

TEST(CommandLine, IncorrectParametersTextHasItsFiveLines)
{
    std::string text = app::incorrectParametersText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(text.rfind("Incorrect number of parameters:\n", 0), 0u);
    EXPECT_NE(text.find("4 arguments - -e designDir sourceFile destFile\n"), std::string::npos);
}

} // namespace
