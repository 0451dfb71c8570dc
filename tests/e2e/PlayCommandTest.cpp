// `vemo2swf --play` and `--serve` as a person runs them: the address printed, the page and the movie
// served from 127.0.0.1, a clean stop on Ctrl-C, and --play's temporary folder gone afterwards.
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "support/HttpClient.h"

#include <csignal>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs vemo2swf in the background with its standard output on a pipe, reads that output until the
// served address appears, then fetches the page, the movie and the player over HTTP. It then sends
// SIGINT and checks the exit status, the "stopped" line and that the $TMPDIR folder is empty.
// Background owns the child process and the read end of the pipe, and waitFor is called before
// interrupt. A second test runs each bad command line once and checks its exit status and the text
// on standard error.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program running in the background, its standard output read through a pipe.
class Background {
public:
    Background(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
    {
        // fds[0] stays with the test as the read end; fds[1] becomes the child's standard output.
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> argv = {VEMO_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        std::vector<std::string> env;
        // The child gets this environment minus DISPLAY, WAYLAND_DISPLAY and TMPDIR, with extraEnv
        // appended, so the only TMPDIR it sees is the one the test passes.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("TMPDIR=", 0) != 0)
                env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> cenv;
        for (std::string& e : env)
            cenv.push_back(e.data());
        cenv.push_back(nullptr);
        // posix_spawn, not posix_spawnp, so VEMO_EXE must be a path. cargv and cenv point into
        // argv and env, which are still alive here.
        EXPECT_EQ(::posix_spawn(&pid_, VEMO_EXE, &actions, nullptr, cargv.data(), cenv.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Background()
    {
        // pid_ is -1 after interrupt, so a child that was already reaped is not killed again.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }

    // Reads standard output until `pattern` matches it (60 s at most); answers the first group.
    std::string waitFor(const std::regex& pattern)
    {
        std::smatch match;
        // 600 rounds of a 100 ms poll give the 60 s limit. The pattern is tried before each read,
        // so text buffered by an earlier call still counts. The function answers "" on timeout,
        // end of file or a read error.
        for (int waited = 0; waited < 600; ++waited) {
            if (std::regex_search(output, match, pattern))
                return match[1];
            pollfd p{out_, POLLIN, 0};
            // When poll times out or fails, nothing is read and the next round tries again.
            if (::poll(&p, 1, 100) > 0) {
                char buffer[1024];
                const ssize_t n = ::read(out_, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                output.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return "";
    }

    // Sends SIGINT, as Ctrl-C does, and answers the exit status (-1 when it did not exit normally).
    int interrupt()
    {
        ::kill(pid_, SIGINT);
        // waitpid blocks with no limit, so a child that ignores SIGINT hangs the test here.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        char buffer[1024];
        ssize_t n;
        while ((n = ::read(out_, buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        // A child ended by a signal, for example one that crashed on SIGINT, gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(PlayCommand, ServesTheDesignsPageUntilCtrlCThenRemovesItsFolder)
{
    const fs::path dir = e2e::scratch("play-command");
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // The movie that -e writes, kept for a byte-for-byte comparison with the served one.
    const e2e::Run reference =
        e2e::runProgram(VEMO_EXE, {"-e", e2e::showcase().string(), (dir / "ref.swf").string()}, dir);
    ASSERT_EQ(reference.status, 0) << reference.err;

    Background play({"--play", e2e::showcase().string()}, {"TMPDIR=" + temp.string()});
    const std::string url =
        play.waitFor(std::regex(R"(vemo2swf: playing .* at (http://127\.0\.0\.1:\d+/showcase\.html)\n)"));
    ASSERT_FALSE(url.empty()) << play.output;
    // While playing, $TMPDIR must hold exactly one entry.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp))
        ++entries;
    EXPECT_EQ(entries, 1) << "one folder for the page, in $TMPDIR";

    const std::smatch port = [&] {
        std::smatch m;
        std::regex_search(url, m, std::regex(R"(:(\d+)/)"));
        return m;
    }();
    testsupport::HttpConnection client(std::stoi(port[1]));
    ASSERT_TRUE(client.connected()) << client.error();
    const auto page = client.get("/showcase.html");
    ASSERT_TRUE(page) << client.error();
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>showcase</title>"), std::string::npos);
    const auto movie = client.get("/showcase.swf");
    ASSERT_TRUE(movie) << client.error();
    EXPECT_EQ(movie->header("Content-Type"), "application/x-shockwave-flash");
    EXPECT_TRUE(movie->body == e2e::slurp(dir / "ref.swf")) << "the movie -e writes";
    const auto player = client.get("/player/ruffle.js");
    ASSERT_TRUE(player) << client.error();
    EXPECT_EQ(player->status, 200);

    EXPECT_EQ(play.interrupt(), 0) << play.output;
    EXPECT_NE(play.output.find("vemo2swf: stopped"), std::string::npos) << play.output;
    EXPECT_TRUE(fs::is_empty(temp)) << "the temporary folder is removed on exit";
}

TEST(PlayCommand, ReportsWhatIsWrong)
{
    const fs::path dir = e2e::scratch("play-errors");
    fs::create_directories(dir / "tmp");
    // Each case holds the arguments, the exit status expected, and text that must appear somewhere
    // in standard error.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* inErr;
    } cases[] = {
        {{"--play"}, 2, "vemo2swf: --play needs a design file\nTry 'vemo2swf --help'.\n"},
        {{"--play", "--port", "80"}, 2, "vemo2swf: --play needs a design file\nTry 'vemo2swf --help'.\n"},
        {{"--play", "show.vmd", "--port", "x"}, 2, "Try 'vemo2swf --help'."},
        {{"--play", "missing.vmd"}, 1, "vemo2swf: "},
        {{"--serve", "no such folder"}, 1, "vemo2swf: cannot serve 'no such folder'"},
        {{"--serve"}, 2, "vemo2swf: --serve needs a folder\nTry 'vemo2swf --help'.\n"},
        {{"--html", "--dump", "x.vmd"}, 2, "vemo2swf: --html goes with -e or --batch, not with --dump\n"},
        {{"--html", "-e", "x.vmd", "-"}, 2, "vemo2swf: --html goes with -e or --batch and a movie file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // The program runs under env so that TMPDIR points into this test's folder.
        const e2e::Run r = e2e::runProgram(
            "env",
            [&] {
                std::vector<std::string> a = {"TMPDIR=" + (dir / "tmp").string(), VEMO_EXE};
                a.insert(a.end(), c.args.begin(), c.args.end());
                return a;
            }(),
            dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    // Checked once after all the cases, so none of them may leave a folder behind.
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a failed --play leaves no folder behind";
}

} // namespace
