// The command-line tail's tokens, as the entry point split them, and job files built on them.
#include <gtest/gtest.h>

#include "app/batch/CommandTail.h"
#include "app/batch/JobFile.h"

#include <sstream>

namespace {

using Tokens = std::vector<std::string>;

TEST(CommandTail, SplitsAsTheEntryPointDid)
{
    const struct {
        const char* tail;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-e a.vmd b.swf", {"-e", "a.vmd", "b.swf"}},
        {"  -e\ta.vmd   b.swf  ", {"-e", "a.vmd", "b.swf"}},
        {"-e \"my designs/a b.vmd\" \"out put.swf\"", {"-e", "my designs/a b.vmd", "out put.swf"}},
        {"a\"b c\"d", {"ab cd"}}, // quotes open and close inside a token
        {"\"\" x", {"", "x"}},    // an empty pair of quotes is an empty token
        {"\"a\"\"b\"", {"ab"}},   // two quoted parts make one token
        {"x\"", {"x"}},           // a quote opened at the end adds nothing
        {"\"open to the end", {"open to the end"}},
        {"a\\\"b c\"", {"a\\b c"}},                     // no escape: the backslash stays, the quote opens
        {"-e a.vmd b.swf\r", {"-e", "a.vmd", "b.swf"}}, // a Windows line's carriage return
        {"a\vb\fc", {"a", "b", "c"}},
        {"one two three four five six", {"one", "two", "three", "four", "five", "six"}},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
         {"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}}, // bytes above 127 are not space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(app::splitCommandTail(c.tail), c.tokens);
    }
}

TEST(JobFile, ReadsExportLinesAndReportsTheOthersByLine)
{
    std::istringstream in("\xEF\xBB\xBF# made by the old script\n"
                          "-e \"designs/a b.vmd\" \"movies/a b.swf\"\r\n"
                          "\n"
                          "   # indented comment\n"
                          "-e /abs/c.vmd c.swf\n"
                          "-e only-two.vmd\n"
                          "-x a.vmd a.swf\n"
                          "-e a.vmd b.swf extra\n"
                          "-e \"\" b.swf\n"
                          "  \t\r\n"
                          "-e last.vmd last.swf");
    const app::JobList list = app::readJobs(in, "/jobs");
    ASSERT_EQ(list.jobs.size(), 3u);
    EXPECT_EQ(list.jobs[0].source, "/jobs/designs/a b.vmd");
    EXPECT_EQ(list.jobs[0].destination, "/jobs/movies/a b.swf");
    EXPECT_EQ(list.jobs[0].line, 2);
    EXPECT_EQ(list.jobs[1].source, "/abs/c.vmd"); // an absolute path stays as it is
    EXPECT_EQ(list.jobs[1].destination, "/jobs/c.swf");
    EXPECT_EQ(list.jobs[2].line, 11);

    ASSERT_EQ(list.problems.size(), 4u);
    const int lines[] = {6, 7, 8, 9};
    const char* words[] = {"2 tokens", "'-x'", "4 tokens", "empty"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.problems[i].line, lines[i]);
        EXPECT_NE(list.problems[i].message.find(words[i]), std::string::npos) << list.problems[i].message;
    }
}

TEST(JobFile, AMissingFileIsAnErrorNamingIt)
{
    try {
        app::readJobFile("/nonexistent/jobs.txt");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'/nonexistent/jobs.txt': No such file"), std::string::npos)
            << e.what();
    }
}

} // namespace
