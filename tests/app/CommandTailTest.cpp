// The command-line tail's tokens, as the entry point split them, and job files built on them.
#include <gtest/gtest.h>

#include "app/batch/CommandTail.h"
#include "app/batch/JobFile.h"

#include <sstream>
#include <streambuf>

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
    std::vector<app::Job> jobs;
    std::vector<app::JobFileProblem> problems;
    app::readJobs(
        in, "jobs.txt", [&](app::Job&& j) { jobs.push_back(std::move(j)); },
        [&](app::JobFileProblem&& p) { problems.push_back(std::move(p)); });
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].source, "designs/a b.vmd"); // as written: the plan takes it from the file's folder
    EXPECT_EQ(jobs[0].destination, "movies/a b.swf");
    EXPECT_EQ(jobs[0].line, 2);
    EXPECT_EQ(jobs[1].source, "/abs/c.vmd");
    EXPECT_EQ(jobs[1].destination, "c.swf");
    EXPECT_EQ(jobs[2].line, 11);

    ASSERT_EQ(problems.size(), 4u);
    const int lines[] = {6, 7, 8, 9};
    const char* words[] = {"2 tokens", "'-x'", "4 tokens", "empty"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(problems[i].line, lines[i]);
        EXPECT_NE(problems[i].message.find(words[i]), std::string::npos) << problems[i].message;
    }
}

TEST(JobFile, AMissingFileIsAnErrorNamingIt)
{
    try {
        app::readJobFile(
            "/nonexistent/jobs.txt", [](app::Job&&) {}, [](app::JobFileProblem&&) {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'/nonexistent/jobs.txt': No such file"), std::string::npos)
            << e.what();
    }
}

// An endless job file of comment lines, each nearly as long as a job line may be (as a stream from a
// program that never stops would give), made as it is read.
class EndlessComments : public std::streambuf {
public:
    EndlessComments() : block_(app::kMaxJobLine - 1, '#') { block_.back() = '\n'; }

protected:
    int_type underflow() override
    {
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(block_.front());
    }

private:
    std::string block_;
};

TEST(JobFile, LinesAreBoundedAndANulByteIsRefused)
{
    std::vector<app::Job> jobs;
    std::vector<app::JobFileProblem> problems;
    const auto read = [&](const std::string& text) {
        jobs.clear();
        problems.clear();
        std::istringstream in(text);
        app::readJobs(
            in, "jobs.txt", [&](app::Job&& j) { jobs.push_back(std::move(j)); },
            [&](app::JobFileProblem&& p) { problems.push_back(std::move(p)); });
    };
    read("\xEF\xBB\xBF-e a.vmd a.swf\r\n# note\n\n-e \"b c.vmd\" d.swf\n-e x.vmd\n-e a.vmd x" +
         std::string(1, '\0') + "y.swf\n-e last.vmd last.swf");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].source, "a.vmd");
    EXPECT_EQ(jobs[0].destination, "a.swf");
    EXPECT_EQ(jobs[1].source, "b c.vmd");
    EXPECT_EQ(jobs[1].line, 4);
    EXPECT_EQ(jobs[2].line, 7);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 5);
    EXPECT_EQ(problems[1].line, 6);
    EXPECT_NE(problems[1].message.find("NUL byte"), std::string::npos);

    // A line longer than any job line (an endless stream of NUL bytes, as /dev/zero gives) stops the
    // reading with a message instead of filling the memory.
    EXPECT_THROW(read(std::string(app::kMaxJobLine + 1, '\0')), app::JobFileError);
    EXPECT_THROW(read("-e a.vmd a.swf\n-e " + std::string(app::kMaxJobLine, 'x') + "\n"), app::JobFileError);
    read("-e a.vmd " + std::string(app::kMaxJobLine - 12, 'x') + "\n");
    EXPECT_EQ(jobs.size(), 1u);

    // Lines of a length allowed that never end stop at the largest job file taken.
    EndlessComments endless;
    std::istream in(&endless);
    try {
        app::readJobs(
            in, "jobs.txt", [&](app::Job&& j) { jobs.push_back(std::move(j)); },
            [&](app::JobFileProblem&& p) { problems.push_back(std::move(p)); });
        ADD_FAILURE() << "an endless job file was read to its end";
    } catch (const app::JobFileError& e) {
        EXPECT_NE(std::string(e.what()).find("is larger than 1024 MiB"), std::string::npos) << e.what();
    }
}

} // namespace
