#include <gtest/gtest.h>

#include "ProgramRunner.h"

namespace {



TEST(CommandLine, ArgumentsDecideExitStatusMessagesAndOutput)
{
    const auto dir = e2e::scratch("command-line");
    std::filesystem::copy_file(e2e::showcase(), dir / "show.vmd");
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::copy_file(e2e::showcase(), dir / "sub" / "in folder.vmd");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string inOut;      // expected in standard output
        std::string inErr;      // expected in standard error
        std::string written;    // a file that must exist afterwards (relative to dir)
        std::string notWritten; // a file that must not
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "Usage:", "", "", ""},
        {"version", {"--version"}, 0, "vemo2swf ", "", "", ""},
        {"two tokens", {"-e", "show.vmd"}, 1, "", "Incorrect parameters: Incorrect number of parameters:", "", ""},
        {"four tokens", {"-e", "dir", "show.vmd", "a.swf"}, 1, "", "4 arguments - -e designDir sourceFile destFile",
         "", "a.swf"},
        {"wrong switch", {"-x", "show.vmd", "b.swf"}, 1, "", "Incorrect parameters", "", "b.swf"},
        {"export", {"-e", "show.vmd", "c.swf"}, 0, "", "", "c.swf", ""},
        {"a relative destination lands beside the design", {"-e", "sub/in folder.vmd", "d.swf"}, 0, "", "",
         "sub/d.swf", "d.swf"},
        {"missing design", {"-e", "missing.vmd", "e.swf"}, 1, "", "", "", "e.swf"},
        {"unwritable destination", {"-e", "show.vmd", "/nonexistent-folder/f.swf"}, 1, "",
         "Export failed: Export to SWF failed due to an unknown reason. What went wrong:", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const e2e::Run r = e2e::runProgram(VEMO_EXE, c.args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.inOut.empty()) {
            EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        }
        if (!c.inErr.empty()) {
            EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
        }
        if (!c.written.empty()) {
            EXPECT_TRUE(std::filesystem::exists(dir / c.written));
        }
        if (!c.notWritten.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir / c.notWritten));
        }
    }
    // Nothing but the movies is left behind (no temporary files).
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(e.is_directory() || e.path().extension() == ".swf" || e.path().extension() == ".vmd")
            << e.path();
}

TEST(CommandLine, WithoutArgumentsAndWithoutADisplayItSaysSo)
{
    const e2e::Run r = e2e::runProgram(VEMO_EXE, {}, e2e::scratch("no-display"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
}

TEST(Showcase, ExportingTheSameDesignTwiceGivesIdenticalBytes)
{
    const auto dir = e2e::scratch("twice");
    const std::string design = e2e::showcase().string();
    ASSERT_EQ(e2e::runProgram(VEMO_EXE, {"-e", design, (dir / "one.swf").string()}, dir).status, 0);
    ASSERT_EQ(e2e::runProgram(VEMO_EXE, {"-e", design, (dir / "two.swf").string()}, dir).status, 0);
    const std::string one = e2e::slurp(dir / "one.swf"), two = e2e::slurp(dir / "two.swf");
    EXPECT_GT(one.size(), 1000u);
    EXPECT_EQ(one, two);
}

TEST(Showcase, TheGeneratorStillMakesTheCommittedExample)
{
    const auto dir = e2e::scratch("generator");
    const e2e::Run r = e2e::runProgram(VEMO_MAKE_SHOWCASE, {(dir / "showcase.vmd").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(e2e::slurp(dir / "showcase.vmd"), e2e::slurp(e2e::showcase()))
        << "examples/showcase.vmd is out of date: run make_showcase examples/showcase.vmd";
    // The picture files it names, written beside it.
    for (const char* picture : {"blocks.gif", "stripes.jpg", "window.png", "bands.jpg"}) {
        const auto made = dir / "images" / picture, committed = e2e::showcase().parent_path() / "images" / picture;
        ASSERT_TRUE(std::filesystem::exists(made)) << made;
        EXPECT_EQ(e2e::slurp(made), e2e::slurp(committed))
            << "examples/images/" << picture << " is out of date: run make_showcase examples/showcase.vmd";
    }
}

} // namespace
